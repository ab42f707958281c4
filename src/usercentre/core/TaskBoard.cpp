/*
 * Fills the tasks dialog from a level and two raw texts. The TaskCodes gate decides whether the
 * codes, split on #, are shown. The TaskProgress gate and the parsed count decide the progress
 * state.
 */
#include "usercentre/core/TaskBoard.h"

#include "protocol/Amount.h"
#include "usercentre/core/FeatureGates.h"

#include <QStringList>

TaskBoard TaskBoard::of(const QString& level, const QString& taskCodes, const QString& taskCount)
{
    TaskBoard board;
    if (FeatureGates::allows(FeatureGates::Operation::TaskCodes, level)) {
        board.codesShown = true;
        const QStringList codes = taskCodes.split(QLatin1Char('#'));
        // A text without "#" leaves the second code empty.
        board.firstCode = codes.value(0);
        board.secondCode = codes.value(1);
    }
    if (!FeatureGates::allows(FeatureGates::Operation::TaskProgress, level)) {
        board.progress = Progress::NotOpen;
        board.count = QStringLiteral("0");
    } else if (Amount::readWhole(taskCount) > Goal - 1) {
        board.progress = Progress::Done;
    } else {
        board.progress = Progress::InProgress;
        board.count = taskCount;
    }
    return board;
}

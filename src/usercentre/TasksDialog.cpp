/*
 * Builds the "我的任务" window: a header, the round avatar and three card pictures. Over the cards it
 * places the task 01 widgets (two voucher codes with copy buttons, or its not-done badges) and the
 * task 02 widgets (a progress canvas, state badges and a fixed reward text). Every widget is
 * created once in the constructor. fill then sets texts and visibility from TaskBoard::of, which
 * uses the session's level, task codes and task count. fill runs only at construction, so the
 * dialog shows the session as it was when opened. The copy buttons copy the text of the code label
 * next to them.
 */
#include "usercentre/TasksDialog.h"

#include "session/core/Session.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/TaskProgressCanvas.h"
#include "usercentre/core/TaskBoard.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The cards are 235 by 330 at y 112, with left edges 244 pixels apart.
const QSize CardSize(235, 330);
constexpr int CardTop = 112;
constexpr int CardLefts[3] = {18, 262, 506};
// Inside a card: the progress row and the reward rows.
constexpr int ProgressTop = 184;
// Offsets from the card top: the progress row sits at 112 + 184 = 296 and the first reward row at
// 112 + 252 = 364.
constexpr int RewardTop = 252;
const QSize CopySize(44, 22);
// The gap between a code and its copy button.
constexpr int CopyGap = 5;

// The avatar in a white ring, cut round; the built-in picture when the bytes are none.
QPixmap roundPicture(const QByteArray& bytes, QSize size)
{
    // The bytes are decoded as an image; empty or undecodable bytes fall back to the
    // default_avatar art. A decoded image is scaled to cover the whole size with its aspect kept,
    // so one side may overhang.
    QImage image;
    QPixmap source = image.loadFromData(bytes)
                         ? ArtLibrary::atScreenDensity(image, size, Qt::KeepAspectRatioByExpanding)
                         : ArtLibrary::pixmap(QStringLiteral("default_avatar"), size);
    const qreal ratio = ArtLibrary::screenRatio();
    // The pixmap holds size × ratio physical pixels and carries the ratio, so drawing in logical
    // units stays sharp; a 60 by 60 avatar at ratio 2 is 120 by 120 pixels.
    QPixmap round(size * ratio);
    round.setDevicePixelRatio(ratio);
    round.fill(Qt::transparent);
    const QRect area(QPoint(0, 0), size);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    // The circle is inset 2 pixels on each side so the 2-pixel white ring, which is stroked
    // centred on the path, stays inside the pixmap.
    circle.addEllipse(QRectF(area).adjusted(2, 2, -2, -2));
    painter.setClipPath(circle);
    // The light grey shows through any transparent part of the picture inside the circle.
    painter.fillRect(area, QColor(249, 249, 249));
    // Centred, as the expanding scale leaves the longer side over.
    const QSizeF drawn = source.deviceIndependentSize();
    // The overhanging side is centred and the clip cuts it off; for example, a drawn size of 90 by
    // 60 in a 60 by 60 area is placed at x -15, trimming 15 pixels from each side.
    painter.drawPixmap(
        QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), source);
    // Clipping is turned off before the ring so the outer half of its stroke is not cut away.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPath(circle);
    return round;
}

} // namespace

// With a null owner, the dialog is a window of its own.
TasksDialog::TasksDialog(const Session& session)
    : FramedWindow(nullptr, Size, QStringLiteral("我的任务"))
{
    setObjectName(QStringLiteral("TasksDialog"));
    setBorderColour(QColor(0, 112, 214));
    setBackgroundColour(QColor(244, 247, 251));
    auto* header = picture(QStringLiteral("tasks_header"), QPoint(0, 0), QSize(width(), 96));
    header->setObjectName(QStringLiteral("tasksHeader"));
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("tasksAvatar"));
    m_avatar->setGeometry(28, 18, 60, 60);
    addCloseButton(true);

    // These are only card backgrounds; the task widgets created below are laid over them.
    const char* const cards[3] = {"task_card_01", "task_card_02", "task_card_more"};
    for (int i = 0; i < 3; ++i)
        picture(QString::fromLatin1(cards[i]), QPoint(CardLefts[i], CardTop), CardSize);

    // Task 01.
    const int first = CardLefts[0] + 18;
    m_firstDone =
        new KitLabel(QStringLiteral("已完成"), Fonts::yahei(14, true), QColor(33, 179, 90), this);
    m_firstDone->setObjectName(QStringLiteral("firstTaskDone"));
    m_firstDone->setGeometry(first, CardTop + ProgressTop, 100, 28);
    // The done label and the zero-one picture share one spot; fill shows exactly one of them.
    m_zeroOne = picture(QStringLiteral("task_zero_one"), QPoint(first, CardTop + ProgressTop),
                        QSize(64, 28));
    m_zeroOne->setObjectName(QStringLiteral("firstTaskZeroOne"));
    m_firstInvitation = picture(QStringLiteral("task_do"),
                                QPoint(CardLefts[0] + 133, CardTop + ProgressTop), QSize(84, 28));
    m_firstInvitation->setObjectName(QStringLiteral("firstTaskInvitation"));
    // The two code rows are 26 pixels apart and start on the card's reward row.
    for (int i = 0; i < 2; ++i) {
        // A sample text until the codes are filled.
        m_codes[i] = new KitLabel(QStringLiteral("VDQ300XXXXXX"), Fonts::yahei(11),
                                  Colours::caption(), this);
        m_codes[i]->setObjectName(QStringLiteral("codeLabel%1").arg(i + 1));
        m_codes[i]->move(first, CardTop + RewardTop + i * 26);
        m_codes[i]->resize(120, CopySize.height());
        auto* copy = new KitButton(QString(), this);
        copy->setObjectName(QStringLiteral("copyButton%1").arg(i + 1));
        copy->setPurpose(QStringLiteral("复制"), QStringLiteral("复制第%1个代金券码").arg(i + 1));
        copy->resize(CopySize);
        copy->setHandCursor(true);
        const QPixmap normal = ArtLibrary::pixmap(QStringLiteral("button_copy"), CopySize);
        const QPixmap pressed = ArtLibrary::pixmap(QStringLiteral("button_copy_pressed"), CopySize);
        copy->setPictures(normal, pressed, pressed, normal);
        // Each copy button captures its own index for copyCode.
        connect(copy, &KitButton::clicked, this, [this, i] { copyCode(i); });
        m_copies[i] = copy;
    }

    // Task 02.
    const int second = CardLefts[1] + 18;
    // The canvas and the done label share one spot. fill clears the canvas when the task is done,
    // so only "已完成" shows there.
    m_canvas = new TaskProgressCanvas(this);
    m_canvas->setObjectName(QStringLiteral("secondTaskCanvas"));
    m_canvas->setGeometry(second, CardTop + ProgressTop, 110, 28);
    m_secondDone =
        new KitLabel(QStringLiteral("已完成"), Fonts::yahei(14, true), QColor(33, 179, 90), this);
    m_secondDone->setObjectName(QStringLiteral("secondTaskDone"));
    m_secondDone->setGeometry(second, CardTop + ProgressTop, 100, 28);
    const QPoint badge(CardLefts[1] + 133, CardTop + ProgressTop);
    // The invitation and in-progress badges share one spot; fill shows at most one of them.
    m_secondInvitation = picture(QStringLiteral("task_do"), badge, QSize(84, 28));
    m_secondInvitation->setObjectName(QStringLiteral("secondTaskInvitation"));
    m_inProgress = picture(QStringLiteral("task_in_progress"), badge, QSize(84, 28));
    m_inProgress->setObjectName(QStringLiteral("secondTaskInProgress"));
    auto* reward = new KitLabel(QStringLiteral("4000元升级费用"), Fonts::yahei(14, true),
                                Colours::orange(), this);
    reward->setObjectName(QStringLiteral("secondTaskReward"));
    reward->setGeometry(second, CardTop + RewardTop, 200, 28);

    // fill runs last because it needs every widget created above.
    fill(session);
}

// Makes a label owned by the dialog, showing the named art scaled to size at the given point.
QLabel* TasksDialog::picture(const QString& name, QPoint at, QSize size)
{
    auto* label = new QLabel(this);
    label->setGeometry(QRect(at, size));
    label->setPixmap(ArtLibrary::pixmap(name, size));
    return label;
}

void TasksDialog::fill(const Session& session)
{
    m_avatar->setPixmap(roundPicture(session.avatarImage, m_avatar->size()));
    const TaskBoard board = TaskBoard::of(session.level, session.taskCodes, session.taskCount);

    const QString codes[2] = {board.firstCode, board.secondCode};
    for (int i = 0; i < 2; ++i) {
        // Codes and their copy buttons are shown or hidden together. When they are hidden, the
        // label keeps its previous text, which is the sample.
        m_codes[i]->setVisible(board.codesShown);
        m_copies[i]->setVisible(board.codesShown);
        if (!board.codesShown)
            continue;
        m_codes[i]->setText(codes[i]);
        // Widened to its text; the copy button follows it.
        m_codes[i]->resize(m_codes[i]->fontMetrics().horizontalAdvance(codes[i]) + 2,
                           m_codes[i]->height());
        m_copies[i]->move(m_codes[i]->geometry().right() + 1 + CopyGap, m_codes[i]->y());
    }
    // Task 01 counts as done exactly when the codes are shown; otherwise the zero-one picture and
    // the invitation take its place.
    m_firstDone->setVisible(board.codesShown);
    m_zeroOne->setVisible(!board.codesShown);
    m_firstInvitation->setVisible(!board.codesShown);

    using Progress = TaskBoard::Progress;
    // Done, NotOpen and InProgress each show only their own widget.
    m_secondDone->setVisible(board.progress == Progress::Done);
    m_secondInvitation->setVisible(board.progress == Progress::NotOpen);
    m_inProgress->setVisible(board.progress == Progress::InProgress);
    // When the task is done, the count is cleared so "已完成" stands alone; in every other state,
    // including NotOpen, the count and goal are drawn.
    if (board.progress == Progress::Done)
        m_canvas->clear();
    else
        m_canvas->setCount(board.count);
}

void TasksDialog::copyCode(int index)
{
    // The busy object is a local, so it lasts until copyCode returns, which includes the time the
    // message box is open.
    BusyIndicator busy{m_copies.at(index)};
    // Copies exactly the label text that fill set.
    PlatformActions::instance().setClipboardText(m_codes.at(index)->text());
    SystemMessageBox::show(this, QStringLiteral("复制成功"), QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}

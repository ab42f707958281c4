/*
 * Paints task progress as two runs of text: the count in bold orange, then " / " and
 * TaskBoard::Goal in grey. m_drawn, set by setCount and cleared by clear, decides whether anything
 * is painted and whether shownText returns anything. Both setters schedule a repaint.
 */
#include "usercentre/TaskProgressCanvas.h"

#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "usercentre/core/TaskBoard.h"

#include <QPainter>

namespace {

QString goalText()
{
    return QStringLiteral(" / %1").arg(TaskBoard::Goal);
}

} // namespace

TaskProgressCanvas::TaskProgressCanvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TaskProgressCanvas::setCount(const QString& count)
{
    m_count = count;
    m_drawn = true;
    update();
}

void TaskProgressCanvas::clear()
{
    m_count.clear();
    m_drawn = false;
    update();
}

QString TaskProgressCanvas::shownText() const
{
    return m_drawn ? m_count + goalText() : QString();
}

void TaskProgressCanvas::paintEvent(QPaintEvent*)
{
    if (!m_drawn)
        return;
    QPainter painter(this);
    const QFont countFont = Fonts::yahei(16, true);
    const QFont goalFont = Fonts::yahei(14);
    painter.setFont(countFont);
    painter.setPen(Colours::orange());
    const QRect area = rect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_count);
    // The goal text starts where the bold count's advance ends, so the two runs join with no gap
    // whatever the count's width.
    const int offset = QFontMetrics(countFont).horizontalAdvance(m_count);
    painter.setFont(goalFont);
    painter.setPen(Colours::caption());
    painter.drawText(area.adjusted(offset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, goalText());
}

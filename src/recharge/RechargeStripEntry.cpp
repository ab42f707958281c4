/*
 * Implements one entry of the navigation strip as a button that paints itself from two flags.
 * setSelected sets the selected flag, and the enter and leave events set the hovered flag; each
 * calls update() so that paintEvent redraws from them. A selected entry gets a white fill, a
 * 3-pixel highlight bar at its left edge and a highlight-coloured caption. A hovered entry gets a
 * translucent white wash. The icon sits vertically centred at the left, and the caption is drawn
 * beside it.
 */
#include "recharge/RechargeStripEntry.h"

#include "ui/Colours.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"

#include <QPainter>

namespace {

constexpr int IconLeft = 6;
constexpr int IconSize = 40;
// The caption's room starts at 6 + 40 + 4 = 50 px; with the 154 px entry and 6 px kept at the
// right, it is 98 px wide.
constexpr int CaptionLeft = IconLeft + IconSize + 4;

} // namespace

RechargeStripEntry::RechargeStripEntry(const QString& caption, const QPixmap& icon, int pointSize,
                                       QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(caption);
    setFont(Fonts::yahei(pointSize));
    setFixedSize(EntrySize);
    setCursor(Qt::PointingHandCursor);
}

void RechargeStripEntry::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor RechargeStripEntry::captionColour() const
{
    return m_selected ? Colours::highlight() : Colours::caption();
}

void RechargeStripEntry::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RechargeStripEntry::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RechargeStripEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(0, 0, 3, height()), Colours::highlight());
    } else if (m_hovered) {
        painter.fillRect(rect(), QColor(255, 255, 255, 140));
    }
    if (!m_icon.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The icon is centred vertically: in the 50 px entry its top is (50 − 40) / 2 = 5.
        painter.drawPixmap(QRect(IconLeft, (height() - IconSize) / 2, IconSize, IconSize), m_icon);
    }
    // A caption wider than its room is drawn a point size smaller until it fits, never
    // squeezed.
    const QRect captionRect(CaptionLeft, 0, width() - CaptionLeft - 6, height());
    QFont captionFont = font();
    // The size only steps down while it is above 9 points, so a caption that still does not fit at
    // 9 points is drawn at that size; starting at 12 points, the loop tries 11, 10 and 9 at most.
    while (captionFont.pointSizeF() > 9 &&
           QFontMetrics(captionFont).horizontalAdvance(text()) > captionRect.width())
        captionFont.setPointSizeF(captionFont.pointSizeF() - 1);
    painter.setFont(captionFont);
    painter.setPen(captionColour());
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (FocusFrame::shown(this))
        FocusFrame::draw(painter, rect());
}

/*
 * Paints four stacked text entries by hand and keeps track of the selected entry and the hovered
 * one. A mouse press is mapped to an entry number by its position. A DrawnEntryButton placed over
 * each entry gives the keyboard and screen readers access, and both routes emit
 * entryClicked(number). select() changes only the painting and the current entry of StripKeys;
 * switching pages is left to whoever receives entryClicked.
 */
#include "verify/VerificationStrip.h"

#include "ui/Colours.h"
#include "ui/DrawnEntryButton.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/StripKeys.h"

#include <QMouseEvent>
#include <QPainter>

VerificationStrip::VerificationStrip(QWidget* parent)
    : QWidget(parent), m_captions{QStringLiteral("身份证效验"), QStringLiteral("银行卡匹配"),
                                  QStringLiteral("手机号实名"), QStringLiteral("企业工商信息")}
{
    setObjectName(QStringLiteral("verificationStrip"));
    // Mouse tracking delivers move events with no button held, so the hover shading follows the
    // pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // The keyboard's and the screen reader's entries, over the drawn ones.
    for (int number = 1; number <= EntryCount; ++number) {
        // Each button is placed at its entry's rectangle, so its area matches the painted entry
        // exactly.
        auto* entry = new DrawnEntryButton(m_captions.at(number - 1), entryRect(number), this);
        entry->setObjectName(QStringLiteral("verificationEntry%1").arg(number));
        // number is captured by value, so each button emits its own entry number.
        connect(entry, &QAbstractButton::clicked, this,
                [this, number] { Q_EMIT entryClicked(number); });
        m_entries.append(entry);
    }
    // StripKeys receives the buttons in order, so index i holds entry i + 1.
    m_keys = new StripKeys(m_entries, this);
}

QRect VerificationStrip::entryRect(int number) const
{
    // Entries stack by height: entry 1 starts at y 0 and entry 3 at y 100, each 154 × 50.
    return QRect(0, (number - 1) * EntrySize.height(), EntrySize.width(), EntrySize.height());
}

QAbstractButton* VerificationStrip::entry(int number) const
{
    // value() returns nullptr for a number outside 1..EntryCount instead of failing.
    return m_entries.value(number - 1);
}

void VerificationStrip::select(int number)
{
    // An out-of-range number leaves the selection, the keys and the painting unchanged.
    if (number < 1 || number > EntryCount)
        return;
    m_selected = number;
    // This keeps the keyboard's current entry in step with the painted one.
    m_keys->setCurrent(number);
    update();
}

QColor VerificationStrip::captionColour(int number) const
{
    return number == m_selected ? Colours::highlight() : Colours::caption();
}

int VerificationStrip::entryAt(const QPoint& point) const
{
    // Points to the left, to the right past the width, or above the strip give 0. Points below the
    // last entry are dealt with next.
    if (point.x() < 0 || point.x() >= EntrySize.width() || point.y() < 0)
        return 0;
    // Integer division picks the band: y 0–49 gives 1, y 120 gives 3, y 199 gives 4. y 200 gives
    // 5, which is more than EntryCount and so gives 0.
    const int number = point.y() / EntrySize.height() + 1;
    return number <= EntryCount ? number : 0;
}

void VerificationStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colours::disabledFill());
    for (int number = 1; number <= EntryCount; ++number) {
        const QRect entry = entryRect(number);
        // The selected state wins over the hover state, so a hovered selected entry gets no grey
        // shading.
        if (number == m_selected) {
            painter.fillRect(entry, Qt::white);
            // A 4 px bar in the highlight colour marks the left edge of the selected entry.
            painter.fillRect(QRect(entry.left(), entry.top(), 4, entry.height()),
                             Colours::highlight());
        } else if (number == m_hovered) {
            painter.fillRect(entry, QColor(246, 246, 246));
        }
        painter.setFont(Fonts::yahei(number == m_selected ? 16 : 15));
        painter.setPen(captionColour(number));
        painter.drawText(entry, Qt::AlignCenter, m_captions.at(number - 1));
        // The strip draws the focus frame over the entry whenever FocusFrame::shown reports it for
        // that entry's button.
        if (FocusFrame::shown(m_entries.at(number - 1)))
            FocusFrame::draw(painter, entry);
    }
}

void VerificationStrip::mousePressEvent(QMouseEvent* event)
{
    const int number = entryAt(event->position().toPoint());
    // Only a left-button press over one of the four entries emits, and it does so on press, not on
    // release.
    if (event->button() == Qt::LeftButton && number != 0)
        Q_EMIT entryClicked(number);
}

void VerificationStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int number = entryAt(event->position().toPoint());
    // The strip repaints only when the hovered entry changes, not on every movement of the mouse.
    if (number != m_hovered) {
        m_hovered = number;
        update();
    }
}

void VerificationStrip::leaveEvent(QEvent*)
{
    // Leaving the strip clears the hover, so no entry stays shaded after the pointer has gone.
    m_hovered = 0;
    update();
}

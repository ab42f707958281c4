/*
 * Draws and drives a custom button. Each setter stores state and calls update(). paintEvent
 * chooses a face picture from the enabled, down-or-selected and hover states. With no face it
 * draws a flat rounded fill, or for an icon item a translucent wash; it then adds the focus frame
 * and draws the caption, either alone or below the icon. enterEvent and leaveEvent maintain the
 * hover flag that paintEvent reads. event keeps a captionless button's accessible name in step
 * with its tool tip.
 */
#include "ui/KitButton.h"

#include "ui/Colours.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

KitButton::KitButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFont(Fonts::yahei(12));
    // StrongFocus lets both Tab and a click focus the button; FocusFrame::shown decides whether
    // the frame is drawn.
    setFocusPolicy(Qt::StrongFocus);
}

void KitButton::setCaptionFont(const QFont& font)
{
    setFont(font);
    update();
}

void KitButton::setCaptionColour(const QColor& colour)
{
    m_captionColour = colour;
    update();
}

void KitButton::setPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                            const QPixmap& disabled)
{
    m_normal = normal;
    // A missing hover picture falls back to the normal one, and a missing pressed picture to the
    // hover one, so to normal when both are missing. The disabled picture has no fallback;
    // paintEvent fades the face instead.
    m_hover = hover.isNull() ? normal : hover;
    m_pressed = pressed.isNull() ? m_hover : pressed;
    m_disabled = disabled;
    update();
}

void KitButton::setHandCursor(bool on)
{
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KitButton::setPurpose(const QString& name, const QString& description)
{
    setAccessibleName(name);
    setAccessibleDescription(description);
    // An explicit purpose takes precedence over the tool tip: with the flag cleared and the name
    // set, event() no longer replaces the name when the tool tip changes.
    m_namedByToolTip = false;
    if (text().isEmpty() && toolTip().isEmpty())
        setToolTip(name);
}

bool KitButton::event(QEvent* event)
{
    // On a captionless button, each tool tip change becomes the accessible name, unless the name
    // came from elsewhere. The flag marks names taken from the tool tip, so later changes keep
    // replacing them.
    if (event->type() == QEvent::ToolTipChange && text().isEmpty() &&
        (accessibleName().isEmpty() || m_namedByToolTip)) {
        setAccessibleName(toolTip());
        m_namedByToolTip = true;
    }
    return QAbstractButton::event(event);
}

void KitButton::keyPressEvent(QKeyEvent* event)
{
    // Space is the base class's (pressed on the key, clicked on its release); Return and
    // Enter click at once, as on a dialog's push button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && FocusFrame::choosesControl(event)) {
        // Holding Return sends repeats. Only the first press clicks; the repeats are still
        // accepted so they do not propagate to the parent.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KitButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void KitButton::setIconPicture(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

QSize KitButton::sizeHint() const
{
    // With a normal picture, the hint is that picture's size in device-independent pixels.
    // Otherwise it is the caption width plus 24 by the font height plus 12; for example, a
    // 40-pixel caption with a 17-pixel font gives 64 by 29.
    if (!m_normal.isNull())
        return m_normal.deviceIndependentSize().toSize();
    return QSize(fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 12);
}

void KitButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QList<QPixmap> KitButton::pictures() const
{
    QList<QPixmap> all;
    for (const QPixmap& picture : {m_normal, m_hover, m_pressed, m_disabled, m_icon}) {
        if (!picture.isNull())
            all.append(picture);
    }
    return all;
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Selected counts as down, so a selected navigation item stays on its pressed picture.
    const bool down = isDown() || m_selected;
    QPixmap face = m_normal;
    // The disabled picture wins when there is one. A disabled button without one keeps its normal
    // face, which is faded below. Only an enabled button switches to the pressed or hover face.
    if (!isEnabled() && !m_disabled.isNull())
        face = m_disabled;
    else if (down && isEnabled())
        face = m_pressed;
    else if (m_hovered && isEnabled())
        face = m_hover;

    // Without a picture of its own, a disabled button shows its face faded and its
    // caption grey, so it never looks like an enabled one.
    const bool fade = !isEnabled() && m_disabled.isNull();
    if (!face.isNull()) {
        painter.setOpacity(fade ? 0.45 : 1.0);
        painter.drawPixmap(rect(), face);
        painter.setOpacity(1.0);
    } else if (m_icon.isNull()) {
        // With no face and no icon, the button draws a highlight fill: grey when disabled, 20%
        // darker when down, 12% lighter when hovered.
        QColor fill = Colours::highlight();
        if (!isEnabled())
            fill = QColor(190, 190, 190);
        else if (down)
            fill = fill.darker(120);
        else if (m_hovered)
            fill = fill.lighter(112);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(path, fill);
    } else if (down || m_hovered) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        painter.fillPath(path, QColor(255, 255, 255, down ? 70 : 40));
    }

    // The keyboard focus: a frame in the highlight colour (never after a mouse click).
    if (FocusFrame::shown(this))
        FocusFrame::draw(painter, rect());

    painter.setFont(font());
    QColor captionColour = m_captionColour;
    // A disabled flat-fill button gets near-white text over its grey fill. A faded picture button
    // gets a mid grey. Every other case keeps the caption colour.
    if (!isEnabled() && face.isNull() && m_icon.isNull())
        captionColour = QColor(245, 245, 245);
    else if (fade)
        captionColour = QColor(176, 176, 176);
    painter.setPen(captionColour);
    if (m_icon.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QSize iconSize = m_icon.deviceIndependentSize().toSize();
    const int captionHeight = fontMetrics().height();
    // Centres the icon, a 4-pixel gap and one caption line as a block. For example, a height of 80
    // with a 32-pixel icon and a 17-pixel caption gives top = (80-32-17-4)/2 = 13, so the caption
    // starts at 49.
    const int top = (height() - iconSize.height() - captionHeight - 4) / 2;
    painter.setOpacity(fade ? 0.45 : 1.0);
    painter.drawPixmap(QRect(QPoint((width() - iconSize.width()) / 2, top), iconSize), m_icon);
    painter.setOpacity(1.0);
    painter.drawText(QRect(0, top + iconSize.height() + 4, width(), captionHeight), Qt::AlignCenter,
                     text());
}

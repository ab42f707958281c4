/*
 * A self-drawn, clickable face-value box. The tile never selects itself: a left press, or a key
 * that FocusFrame::choosesControl accepts, only emits chosen(). Whoever listens decides, and then
 * calls setSelected, which repaints and tells assistive tools that the checked state changed. The
 * caption is a child QLabel that lets mouse events through.
 */
#include "recharge/FaceValueTile.h"

#include "ui/Colours.h"
#include "ui/DrawnControlAccessible.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

FaceValueTile::FaceValueTile(const QString& caption, const QString& value, QWidget* parent)
    : QFrame(parent), m_value(value)
{
    resize(TileSize);
    setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it; a mouse press leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Said before the name: the first change already asks for the tile's interface.
    DrawnControlAccessible::present(this, QAccessible::RadioButton);
    setAccessibleName(caption);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("tileCaption"));
    m_caption->setFont(Fonts::yahei(11));
    m_caption->setAlignment(Qt::AlignCenter);
    // Centres the 81 × 22 label in the 96 × 36 tile: (96 − 81) / 2 = 7 and (36 − 22) / 2 = 7, so
    // the label sits at (7, 7).
    m_caption->setGeometry((TileSize.width() - 81) / 2, (TileSize.height() - 22) / 2, 81, 22);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, Colours::caption());
    m_caption->setPalette(palette);
    // A press on the caption is a press on the tile.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString FaceValueTile::caption() const
{
    return m_caption->text();
}

void FaceValueTile::setSelected(bool selected)
{
    // An unchanged state returns early, so it causes no repaint and no state-change event.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
    QAccessible::State changed;
    // Only the checked flag is marked as changed; a screen reader then reads the new value through
    // the checked property.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void FaceValueTile::keyPressEvent(QKeyEvent* event)
{
    if (FocusFrame::choosesControl(event)) {
        event->accept();
        Q_EMIT chosen();
        return;
    }
    QFrame::keyPressEvent(event);
}

void FaceValueTile::mousePressEvent(QMouseEvent* event)
{
    // Other buttons keep the base behaviour and do not choose the tile.
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT chosen();
}

void FaceValueTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release belongs to the tile; it does not reach the page under it.
    event->accept();
}

void FaceValueTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The border is four filled strips inside the rect, so the thicker selected border never
    // changes the tile's size. For example, with height 36 and border 2, the bottom strip starts
    // at y = 34.
    const int border = m_selected ? 2 : 1;
    const QColor colour = m_selected ? QColor(255, 0, 0) : Colours::placeholder();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QRect r = rect();
    painter.drawRect(0, 0, r.width(), border);
    painter.drawRect(0, r.height() - border, r.width(), border);
    painter.drawRect(0, 0, border, r.height());
    painter.drawRect(r.width() - border, 0, border, r.height());
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Colours::highlight(), 1, Qt::DashLine));
        // The dashed frame sits 3 pixels in from the edges, inside even the 2-pixel selected
        // border.
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

/*
 * Paints a panel from stored settings. When a picture is set, it is stretched over the whole rect;
 * otherwise the panel is a top-to-bottom gradient between the two colours. An optional one-pixel
 * border is drawn on top.
 */
#include "ui/KitPanel.h"

#include <QLinearGradient>
#include <QPainter>

KitPanel::KitPanel(QWidget* parent) : QWidget(parent) {}

void KitPanel::setColours(const QColor& top, const QColor& bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void KitPanel::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void KitPanel::setBorder(const QColor& colour)
{
    m_border = colour;
    update();
}

void KitPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_picture);
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        painter.fillRect(rect(), gradient);
    }
    // A default QColor is invalid, so there is no border until setBorder is called. The rect is
    // shrunk by one pixel so the right and bottom lines fall inside the widget.
    if (m_border.isValid()) {
        painter.setPen(m_border);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

#include "account/AvatarPicture.h"

#include <QMouseEvent>
#include <QPainter>

AvatarPicture::AvatarPicture(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void AvatarPicture::setPictureBytes(const QByteArray& bytes)
{
    QPixmap picture;
    picture.loadFromData(bytes);
    m_picture = picture;
    update();
}

void AvatarPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

void AvatarPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

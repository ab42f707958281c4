/*
 * Keeps one rendered copy of a named picture for its owner widget. pixmap renders on demand and
 * reuses the copy until the owner's size or the screen ratio changes. The owner's Hide event drops
 * the copy, so the next draw renders it again.
 */
#include "ui/HeldPicture.h"

#include "ui/ArtLibrary.h"

#include <QEvent>
#include <QWidget>

#include <utility>

HeldPicture::HeldPicture(QString name, QWidget* owner)
    : QObject(owner), m_name(std::move(name)), m_owner(owner)
{
    owner->installEventFilter(this);
}

QPixmap HeldPicture::pixmap()
{
    // A re-render also happens when the cached copy is null, for example after a hide.
    if (m_pixmap.isNull() || m_pixmap.deviceIndependentSize().toSize() != m_owner->size() ||
        m_pixmap.devicePixelRatio() != ArtLibrary::screenRatio())
        m_pixmap = ArtLibrary::render(m_name, m_owner->size());
    return m_pixmap;
}

bool HeldPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::Hide)
        m_pixmap = QPixmap();
    return QObject::eventFilter(watched, event);
}

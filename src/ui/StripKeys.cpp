#include "ui/StripKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

StripKeys::StripKeys(const QList<QAbstractButton*>& entries, QObject* parent)
    : QObject(parent), m_entries(entries)
{
    for (QAbstractButton* entry : m_entries)
        entry->installEventFilter(this);
    setCurrent(1);
}

void StripKeys::setCurrent(int number)
{
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries.at(i)->setFocusPolicy(i + 1 == number ? Qt::TabFocus : Qt::NoFocus);
}

bool StripKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* entry = static_cast<QAbstractButton*>(watched);
    const int index = int(m_entries.indexOf(entry));
    const auto* key = static_cast<QKeyEvent*>(event);
    if (index < 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QObject::eventFilter(watched, event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Home:
        step = -index;
        break;
    case Qt::Key_End:
        step = int(m_entries.size()) - 1 - index;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (entry->isEnabled())
            entry->click();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
    const int target = index + step;
    if (target >= 0 && target < m_entries.size() && target != index) {
        setCurrent(target + 1);
        m_entries.at(target)->setFocus(Qt::TabFocusReason);
    }
    return true;
}

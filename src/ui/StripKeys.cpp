/*
 * Makes a row of buttons one Tab stop and lets keys move through it. setCurrent gives TabFocus
 * only to the numbered entry, and the filter on each entry turns arrow, Home and End presses into
 * a move to the nearest shown entry, which then becomes current. Enter and Return click the entry
 * when it is enabled.
 */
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
    // Presses with Ctrl or Alt, and those from objects outside the list, pass on untouched.
    if (index < 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QObject::eventFilter(watched, event);
    // Entries hidden for the account are passed over.
    const auto shown = [this](int i) { return !m_entries.at(i)->isHidden(); };
    const int last = int(m_entries.size()) - 1;
    int target = -1;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Each loop stops at the first shown entry; when every entry that way is hidden, target
        // stays -1 and the focus stays put. With entries 0..3 and 2 hidden, Right from 1 lands on
        // 3.
        for (int i = index - 1; i >= 0 && target < 0; --i)
            target = shown(i) ? i : -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        for (int i = index + 1; i <= last && target < 0; ++i)
            target = shown(i) ? i : -1;
        break;
    case Qt::Key_Home:
        for (int i = 0; i <= last && target < 0; ++i)
            target = shown(i) ? i : -1;
        break;
    case Qt::Key_End:
        for (int i = last; i >= 0 && target < 0; --i)
            target = shown(i) ? i : -1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (entry->isEnabled())
            entry->click();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (target >= 0 && target != index) {
        setCurrent(target + 1);
        m_entries.at(target)->setFocus(Qt::TabFocusReason);
    }
    return true;
}

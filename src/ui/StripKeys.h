#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;

// Keyboard use of a strip of entries (the navigation items, the left strips of the views):
// the strip is one Tab stop, its current entry; the arrow keys move the focus between the
// entries in the order given, and Enter or Space presses the focused one as a click would.
// The mouse is left alone: an entry never takes the focus from a click.
class StripKeys : public QObject
{
    Q_OBJECT
public:
    StripKeys(const QList<QAbstractButton*>& entries, QObject* parent);

    // The entry Tab reaches (the strip's selected one), numbered from 1.
    void setCurrent(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QAbstractButton*> m_entries;
};

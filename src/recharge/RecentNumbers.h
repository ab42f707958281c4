#pragma once

#include "recharge/core/NumberBook.h"

#include <QObject>
#include <QPointer>

class NumberBookModel;
class QCompleter;
class QLineEdit;

// The recent numbers of a number box: a completer popup that offers the account's numbers
// of the box's family as the user types, and all of them when the empty box takes the
// focus; the box's context menu adds "号码簿…" (name, remove and clear numbers) and
// "显示最近号码".
// Choosing an entry puts the number into the box as if typed.
class RecentNumbers : public QObject
{
    Q_OBJECT
public:
    RecentNumbers(QLineEdit* edit, NumberBook& book, NumberBook::Family family);

    // The completer attached to a box, if any.
    static QCompleter* completerOf(const QLineEdit* edit);

    // Shows every recent number under the box (nothing when there is none).
    void offerAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& at);

    QPointer<QLineEdit> m_edit;
    QPointer<NumberBook> m_book;
    NumberBook::Family m_family;
    NumberBookModel* m_model = nullptr;
    QCompleter* m_completer = nullptr;
};

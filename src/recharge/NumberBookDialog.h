#pragma once

#include "recharge/core/NumberBook.h"
#include "usercentre/FramedWindow.h"

#include <QPointer>

class KitButton;
class QListWidget;

// The number book of one kind of number box: the recent numbers with their names, lines and
// last face values; "命名" gives the chosen number a name, "删除" takes it out and "清空全部"
// forgets every number of the account. Not modal; closes when the account logs out.
class NumberBookDialog : public FramedWindow
{
    Q_OBJECT
public:
    static constexpr QSize Size{460, 340};

    // Opens the dialog for this family (or brings the open one to it).
    static NumberBookDialog* open(QWidget* owner, NumberBook& book, NumberBook::Family family);
    static NumberBookDialog* current();

    void renameSelected();
    void removeSelected();
    void clearAll();

private:
    NumberBookDialog(QWidget* owner, NumberBook& book);
    void showFamily(NumberBook::Family family);
    void reload();
    QString selectedNumber() const;

    QPointer<NumberBook> m_book;
    NumberBook::Family m_family = NumberBook::Family::Mobile;
    QListWidget* m_list = nullptr;
    KitButton* m_rename = nullptr;
    KitButton* m_remove = nullptr;
    KitButton* m_clear = nullptr;
};

#pragma once

#include "recharge/core/NumberBook.h"

#include <QAbstractListModel>
#include <QPointer>

// One family of the number book as a list: what a number box's completer offers. The text
// shown is the number, its name, the line and the last face value; the edit role (what the
// completer matches and puts into the box) is the number alone.
class NumberBookModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        NumberRole = Qt::UserRole + 1,
        NameRole
    };

    NumberBookModel(NumberBook& book, NumberBook::Family family, QObject* parent = nullptr);

    // "13800138000  妈妈 · 北京 移动运营商 · 上次 100元"
    static QString describe(const NumberBookEntry& entry);

    NumberBook::Family family() const { return m_family; }
    const NumberBookEntry& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void reload();

    QPointer<NumberBook> m_book;
    NumberBook::Family m_family;
    QList<NumberBookEntry> m_entries;
};

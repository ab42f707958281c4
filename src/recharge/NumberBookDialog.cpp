/*
 * Keeps at most one number book window open, tracked by a file-level guarded pointer. open()
 * reuses that window for the same book, or closes it and builds a new one for a different book. It
 * then switches the window to the asked family and centres it over the owner's window. The list is
 * rebuilt from the book's entries of the current family each time the book emits changed, and the
 * selected number stays selected. Rename, remove and clear only edit the book and rely on that
 * signal to refresh the list; once the book's account is empty, the window closes instead.
 */
#include "recharge/NumberBookDialog.h"

#include "recharge/core/NumberBookModel.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"

#include <QListWidget>

namespace {

// Becomes null once the dialog object is destroyed, so open() then builds a fresh dialog and
// current() returns null.
QPointer<NumberBookDialog> openBook;

QString familyTitle(NumberBook::Family family)
{
    // Mobile breaks out of the switch so that it and any unlisted value share the final return,
    // giving every path a title.
    switch (family) {
    case NumberBook::Family::Tencent:
        return QStringLiteral("号码簿 · QQ号码");
    case NumberBook::Family::Fuel:
        return QStringLiteral("号码簿 · 加油卡号");
    case NumberBook::Family::Landline:
        return QStringLiteral("号码簿 · 固话/宽带号码");
    case NumberBook::Family::Mobile:
        break;
    }
    return QStringLiteral("号码簿 · 手机号码");
}

} // namespace

NumberBookDialog* NumberBookDialog::open(QWidget* owner, NumberBook& book,
                                         NumberBook::Family family)
{
    // Reuse needs the same book object: a dialog on another book is closed and the pointer is
    // taken over by the new one.
    if (!openBook || openBook->m_book != &book) {
        if (openBook)
            openBook->close();
        openBook = new NumberBookDialog(owner, book);
    }
    openBook->showFamily(family);
    // Centres the dialog on the owner's window: with a window centre of (500, 400) and the
    // dialog's rect centre (229, 169), it moves to (271, 231).
    if (owner)
        openBook->move(owner->window()->geometry().center() - openBook->rect().center());
    openBook->show();
    openBook->raise();
    openBook->activateWindow();
    return openBook;
}

NumberBookDialog* NumberBookDialog::current()
{
    return openBook;
}

NumberBookDialog::NumberBookDialog(QWidget* owner, NumberBook& book)
    : FramedWindow(owner, Size, QStringLiteral("号码簿")), m_book(&book)
{
    setObjectName(QStringLiteral("NumberBookDialog"));
    setBorderColour(Colours::highlight());
    // The title starts empty; showFamily() writes the family's title into it, finding it by object
    // name.
    auto* title = new KitLabel(QString(), Fonts::yahei(12, true), Colours::caption(), this);
    title->setObjectName(QStringLiteral("numberBookTitle"));
    title->setGeometry(16, 8, Size.width() - 60, 28);
    addCloseButton(false);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("numberBookList"));
    m_list->setAccessibleName(QStringLiteral("最近充值的号码"));
    m_list->setFont(Fonts::yahei(10));
    // The list leaves 60 px at the bottom (340 − 44 − 60 = 236 px tall) for the buttons, whose top
    // is at 340 − 46 = 294.
    m_list->setGeometry(16, 44, Size.width() - 32, Size.height() - 44 - 60);

    auto button = [this](const QString& caption, const QString& name, int left) {
        auto* kit = new KitButton(caption, this);
        kit->setObjectName(name);
        kit->setCaptionFont(Fonts::yahei(10));
        kit->setGeometry(left, Size.height() - 46, 96, 32);
        kit->setHandCursor(true);
        kit->setFocusPolicy(Qt::TabFocus);
        return kit;
    };
    m_rename = button(QStringLiteral("命名"), QStringLiteral("numberBookRename"), 16);
    m_remove = button(QStringLiteral("删除"), QStringLiteral("numberBookRemove"), 124);
    // Right-aligned: 460 − 16 − 96 = 348.
    m_clear = button(QStringLiteral("清空全部"), QStringLiteral("numberBookClear"),
                     Size.width() - 16 - 96);
    connect(m_rename, &KitButton::clicked, this, &NumberBookDialog::renameSelected);
    connect(m_remove, &KitButton::clicked, this, &NumberBookDialog::removeSelected);
    connect(m_clear, &KitButton::clicked, this, &NumberBookDialog::clearAll);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &NumberBookDialog::renameSelected);
    // Rename and remove are usable only while a row is current; a row of −1, as after a clear,
    // disables both.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        BusyIndicator::setRuleEnabled(m_rename, row >= 0);
        BusyIndicator::setRuleEnabled(m_remove, row >= 0);
    });
    // With this dialog as the context, the connection ends when the dialog is destroyed.
    connect(&book, &NumberBook::changed, this, [this] {
        // The numbers belong to the account: a logout closes the book.
        if (!m_book || m_book->account().isEmpty())
            close();
        else
            reload();
    });
}

void NumberBookDialog::showFamily(NumberBook::Family family)
{
    m_family = family;
    if (auto* title = findChild<KitLabel*>(QStringLiteral("numberBookTitle")))
        title->setText(familyTitle(family));
    reload();
}

void NumberBookDialog::reload()
{
    // Read before clear(), which drops the current item, so the same number can be selected again
    // if it is still in the book.
    const QString kept = selectedNumber();
    m_list->clear();
    if (!m_book)
        return;
    for (const NumberBookEntry& entry : m_book->entries(m_family)) {
        auto* item = new QListWidgetItem(NumberBookModel::describe(entry), m_list);
        // The number is stored apart from the shown text, so selectedNumber() does not depend on
        // how describe() formats an entry.
        item->setData(NumberBookModel::NumberRole, entry.number);
        if (entry.number == kept)
            m_list->setCurrentItem(item);
    }
    // If the kept number has gone, no row is current and rename and remove stay disabled; clear
    // needs at least one row.
    BusyIndicator::setRuleEnabled(m_rename, m_list->currentRow() >= 0);
    BusyIndicator::setRuleEnabled(m_remove, m_list->currentRow() >= 0);
    BusyIndicator::setRuleEnabled(m_clear, m_list->count() > 0);
}

QString NumberBookDialog::selectedNumber() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(NumberBookModel::NumberRole).toString() : QString();
}

void NumberBookDialog::renameSelected()
{
    const QString number = selectedNumber();
    // Nothing is selected or the book is gone: nothing to rename.
    if (number.isEmpty() || !m_book)
        return;
    QString name;
    // The current name prefills the input; if a number were listed twice, the last entry's name
    // would be used.
    for (const NumberBookEntry& entry : m_book->entries(m_family)) {
        if (entry.number == number)
            name = entry.name;
    }
    QPointer<NumberBookDialog> self(this);
    const std::optional<QString> entered = PlatformActions::instance().inputText(
        this, QStringLiteral("号码命名"),
        QStringLiteral("给 ") + number + QStringLiteral(" 起个名字"), name);
    // Returns if the dialog was destroyed during the input call, if the input gave no value, or if
    // the book has gone. An entered empty string is still passed to setName.
    if (!self || !entered || !m_book)
        return;
    m_book->setName(m_family, number, *entered);
}

void NumberBookDialog::removeSelected()
{
    const QString number = selectedNumber();
    // No confirmation is asked; the list changes only when the book emits changed.
    if (!number.isEmpty() && m_book)
        m_book->remove(m_family, number);
}

void NumberBookDialog::clearAll()
{
    // An empty list skips the question entirely.
    if (!m_book || m_list->count() == 0)
        return;
    QPointer<NumberBookDialog> self(this);
    const int answer = MessageBox::show(this, QStringLiteral("清空全部最近充值的号码及其名字？"),
                                        MessageBox::NoYes, QString(), MessageBox::QuestionIcon);
    // Only an explicit Yes clears, and only if both the dialog and the book survived the message
    // box. Unlike remove and setName, clear() takes no family.
    if (!self || answer != MessageBox::Yes || !m_book)
        return;
    m_book->clear();
}

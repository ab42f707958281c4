/*
 * Attaches a completer to a number box, built over a NumberBookModel of one family. It offers the
 * entries that contain the typed text, ignoring case, and offers the whole list when the box takes
 * the focus while empty. The object is a child of the edit; guarded pointers cover the edit or the
 * book going away. A custom context menu extends the edit's standard menu with the number book and
 * a show-recent-numbers action.
 */
#include "recharge/RecentNumbers.h"

#include "recharge/NumberBookDialog.h"
#include "recharge/core/NumberBookModel.h"
#include "ui/BusyIndicator.h"
#include "ui/Fonts.h"
#include "ui/PlaceholderRule.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// Wide enough for a number, its name, the line and the last face value.
constexpr int PopupWidth = 440;

} // namespace

RecentNumbers::RecentNumbers(QLineEdit* edit, NumberBook& book, NumberBook::Family family)
    : QObject(edit), m_edit(edit), m_book(&book), m_family(family)
{
    m_model = new NumberBookModel(book, family, this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setObjectName(edit->objectName() + QStringLiteral("Recent"));
    // Matching and the text put into the box both use the model's EditRole data.
    m_completer->setCompletionRole(Qt::EditRole);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Longer lists scroll past eight rows.
    m_completer->setMaxVisibleItems(8);
    QAbstractItemView* popup = m_completer->popup();
    popup->setObjectName(edit->objectName() + QStringLiteral("RecentPopup"));
    popup->setAccessibleName(QStringLiteral("最近充值的号码"));
    popup->setFont(Fonts::yahei(10));
    popup->setMinimumWidth(PopupWidth);
    popup->setStyleSheet(
        QStringLiteral("QListView { background: #ffffff; border: 1px solid #c8d3e0; outline: 0; }"
                       "QListView::item { padding: 5px 8px; color: #404040; }"
                       "QListView::item:selected { background: #d9ecff; color: #202020; }"));
    edit->setCompleter(m_completer);

    edit->installEventFilter(this);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, &RecentNumbers::showMenu);
}

QCompleter* RecentNumbers::completerOf(const QLineEdit* edit)
{
    return edit ? edit->completer() : nullptr;
}

void RecentNumbers::offerAll()
{
    // Offers only to a live, enabled, focused box with at least one entry.
    if (!m_edit || !m_edit->isEnabled() || !m_edit->hasFocus() || m_model->rowCount() == 0)
        return;
    // With MatchContains, an empty prefix matches every row, so complete() lists them all.
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

bool RecentNumbers::eventFilter(QObject* watched, QEvent* event)
{
    // The placeholder rule clears the box as it takes the focus; the offer follows it.
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        // Runs on the next event loop pass, after the focus handling has finished; the box must
        // still be empty then.
        QTimer::singleShot(0, this, [this] {
            if (m_edit && m_edit->text().isEmpty())
                offerAll();
        });
    }
    // The event is never swallowed: the base class's result lets it reach the edit.
    return QObject::eventFilter(watched, event);
}

void RecentNumbers::showMenu(const QPoint& at)
{
    if (!m_edit)
        return;
    // The standard menu is created for the caller; WA_DeleteOnClose frees it when it closes.
    QMenu* menu = m_edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    // Both added actions stay disabled while the book has no account.
    const bool open = m_book && !m_book->account().isEmpty();
    QAction* book = menu->addAction(QStringLiteral("号码簿…"));
    book->setObjectName(QStringLiteral("numberBookAction"));
    BusyIndicator::setRuleEnabled(book, open);
    connect(book, &QAction::triggered, this, [this] {
        if (m_edit && m_book)
            NumberBookDialog::open(m_edit->window(), *m_book, m_family);
    });
    QAction* recent = menu->addAction(QStringLiteral("显示最近号码"));
    BusyIndicator::setRuleEnabled(recent, open && m_model->rowCount() > 0);
    connect(recent, &QAction::triggered, this, [this] {
        if (!m_edit)
            return;
        // offerAll() needs the focus, so a box still showing its placeholder takes the focus
        // first.
        if (PlaceholderRule::isMissing(m_edit))
            m_edit->setFocus();
        offerAll();
    });
    // Non-blocking: the menu opens at the click point in screen coordinates.
    menu->popup(m_edit->mapToGlobal(at));
}

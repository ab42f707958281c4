// Recent numbers against the demo service: an accepted order's number is offered by the
// number boxes of its family when the empty box takes the focus, with its line and last face
// value; a logout leaves nothing offered, another account has its own numbers, and the
// number book names and removes them.
#include "ShellHarness.h"
#include "TestPlatform.h"
#include "WidgetLookup.h"

#include "DemoServiceRunner.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/DataPage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/NumberBookDialog.h"
#include "recharge/RechargeView.h"
#include "recharge/core/NumberBook.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QtTest>

using Family = NumberBook::Family;

// The two slots share one shell and one demo service, and QtTest runs them in declaration order.
// numberBookNamesAndRemoves therefore starts where acceptedOrderIsOfferedToItsAccountOnly stops:
// logged in as demo2, with exactly one mobile entry.
class RecentNumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void acceptedOrderIsOfferedToItsAccountOnly();
    void numberBookNamesAndRemoves();

private:
    void logIn(const QString& name);
    void logOut();
    // The rows the box's completer offers, as shown.
    static QStringList offered(QLineEdit* edit);

    DemoServiceRunner m_demo;
    std::unique_ptr<ShellHarness> m_shell;
};

// Runs once before both slots. A service that is not running fails here, before any shell is
// built.
void RecentNumbersTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    m_shell = std::make_unique<ShellHarness>(m_demo.serviceUrl(), m_demo.fileUrl(),
                                             m_demo.outsideOrigin());
    // Deletes the numbers directory under the app data location before the window is shown.
    // Nothing left there by an earlier run can then be present when the first slot expects no
    // mobile entries.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/numbers"))
        .removeRecursively();
    m_shell->window().show();
    m_shell->window().activateWindow();
    // The window must be active before any slot starts, because the later checks depend on focus
    // reaching the number boxes.
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
}

// A failing QVERIFY inside this void helper returns only from the helper. The calling slot keeps
// running and fails at its next check.
void RecentNumbersTest::logIn(const QString& name)
{
    QVERIFY(m_shell->logInWithForm(name));
}

// Checks the session flag right after logOut, so the logout must take effect synchronously. The
// same early-return rule as logIn applies.
void RecentNumbersTest::logOut()
{
    m_shell->account().logOut();
    QVERIFY(!m_shell->session().loggedIn);
}

// completionModel is the completer's filtered model. The list holds only the rows that match the
// box's current text, in the order shown, not every stored number. It is empty when the box has no
// completer.
QStringList RecentNumbersTest::offered(QLineEdit* edit)
{
    QStringList rows;
    QCompleter* completer = edit->completer();
    if (!completer)
        return rows;
    QAbstractItemModel* model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->index(row, 0).data(Qt::DisplayRole).toString());
    return rows;
}

void RecentNumbersTest::acceptedOrderIsOfferedToItsAccountOnly()
{
    logIn(QStringLiteral("demo2"));
    m_shell->window().navigateTo(Section::Recharge);
    RechargeView* view = m_shell->window().view<RechargeView>();
    MobilePage* mobile = named<MobilePage>(view, "mobilePage");
    QLineEdit* number = named<QLineEdit>(mobile, "mobileNumberEdit");
    number->setText(QStringLiteral("13800138000"));
    QVERIFY(m_shell->waitIdle());
    QTest::mouseClick(mobile->tileOf(QStringLiteral("50")), Qt::LeftButton);
    QVERIFY(m_shell->waitIdle());
    QCOMPARE(named<QLabel>(mobile, "mobilePriceLine")->text(), QStringLiteral("49.5元"));
    // This carrier line is reused to build the expected offer row. The recent-number text must
    // match the mobile page's line character for character.
    const QString line = named<KitLabel>(mobile, "mobileCarrierLine")->text();
    QVERIFY(line.endsWith(QStringLiteral("移动运营商")));
    // The number is not in the book yet. The later checks show that an entry appears only once the
    // order is accepted.
    QVERIFY(view->numbers().entries(Family::Mobile).isEmpty());

    named<KitButton>(mobile, "mobileSubmitButton")->click();
    // The dialog must already exist when click() returns. A QPointer is used because the dialog
    // deletes itself after paying, which the QTRY_VERIFY below waits for.
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<KitButton>(dialog, "payButton")->click();
    QVERIFY(m_shell->waitIdle());
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(MessageBoxHook::last().text.startsWith(QStringLiteral("订单提交成功，等待充值")));

    // The data page's box offers the mobile number as soon as its empty box is focused.
    view->selectPage(2);
    DataPage* data = named<DataPage>(view, "dataPage");
    QLineEdit* dataNumber = named<QLineEdit>(data, "dataNumberEdit");
    // The pay dialog held the focus. The main window is activated again before the empty data box
    // is focused, so that the focus change can raise the popup.
    m_shell->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
    dataNumber->setFocus();
    QTRY_VERIFY(dataNumber->completer()->popup()->isVisible());
    // The expected row is built as: number, two spaces, the carrier line, then " · 上次 " and the
    // face value chosen on the mobile page, which is 50 here.
    const QString expected =
        QStringLiteral("13800138000  ") + line + QStringLiteral(" · 上次 50元");
    QCOMPARE(offered(dataNumber), QStringList{expected});
    // Typing narrows the offer; choosing puts the number in as typed.
    QTest::keyClicks(dataNumber, QStringLiteral("0013"));
    QTRY_COMPARE(offered(dataNumber), QStringList{expected});
    dataNumber->completer()->popup()->hide();
    // The text becomes "00139", which does not occur in the row, so the offer empties. This is a
    // plain QCOMPARE, so the filter must update during keyClicks.
    QTest::keyClicks(dataNumber, QStringLiteral("9"));
    QCOMPARE(offered(dataNumber), QStringList());
    // Leaves the data box empty and unfocused, so that no open popup or text carries into the
    // account checks below.
    dataNumber->clear();
    view->setFocus();

    // Logged out, nothing is offered; another account has none of these numbers.
    logOut();
    // Checked on the mobile box. After logout, even the family where the order was placed offers
    // nothing.
    QCOMPARE(offered(number), QStringList());
    logIn(QStringLiteral("demo3"));
    QVERIFY(view->numbers().entries(Family::Mobile).isEmpty());
    QCOMPARE(offered(number), QStringList());
    logOut();
    logIn(QStringLiteral("demo2"));
    // Logging back in as demo2 brings back the single entry. Entries therefore outlive a logout
    // and belong to the account.
    QCOMPARE(view->numbers().entries(Family::Mobile).size(), 1);
    QCOMPARE(view->numbers().entries(Family::Mobile)[0].number, QStringLiteral("13800138000"));
}

void RecentNumbersTest::numberBookNamesAndRemoves()
{
    RechargeView* view = m_shell->window().view<RechargeView>();
    NumberBook& book = view->numbers();
    QCOMPARE(book.account(), QStringLiteral("demo2"));
    // The list is filled as soon as open() returns, with the one mobile entry left by the previous
    // slot.
    NumberBookDialog* dialog = NumberBookDialog::open(&m_shell->window(), book, Family::Mobile);
    QListWidget* list = named<QListWidget>(dialog, "numberBookList");
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    // The queued answer stands in for the text prompt. The rename has finished by the time click()
    // returns, because the name is checked on the next line.
    m_shell->platform().inputAnswers = {QStringLiteral("妈妈")};
    named<KitButton>(dialog, "numberBookRename")->click();
    QCOMPARE(book.entries(Family::Mobile)[0].name, QStringLiteral("妈妈"));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("妈妈")));
    // The selection must stay on row 0 after a rename, so that Remove acts on the entry that was
    // just renamed.
    QCOMPARE(list->currentRow(), 0);
    named<KitButton>(dialog, "numberBookRemove")->click();
    QVERIFY(book.entries(Family::Mobile).isEmpty());
    QCOMPARE(list->count(), 0);

    // A logout closes the book.
    QPointer<NumberBookDialog> open = dialog;
    logOut();
    QTRY_VERIFY(open.isNull());
}

QTEST_MAIN(RecentNumbersTest)
#include "tst_recent_numbers.moc"

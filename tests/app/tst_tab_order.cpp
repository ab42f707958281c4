// Keyboard order: Tab walks each form's controls in the order a reader sees them (top to
// bottom, left to right), and Enter in a form's fields runs its default action. The links
// and the strips of entries are reached by the keyboard and chosen by Enter or Space.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "app/NavigationBar.h"
#include "funds/BankCardDialog.h"
#include "funds/CreditTransferView.h"
#include "funds/TopUpView.h"
#include "funds/WithdrawView.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/GameRechargeView.h"
#include "recharge/RechargePage.h"
#include "recharge/RechargeStrip.h"
#include "recharge/RechargeView.h"
#include "records/RecordsView.h"
#include "session/LoginView.h"
#include "session/RecoverPasswordView.h"
#include "session/RegisterView.h"
#include "ui/BusyIndicator.h"
#include "usercentre/ChangePasswordView.h"
#include "usercentre/OpenServiceView.h"
#include "usercentre/UpgradeView.h"
#include "usercentre/UserCenterPanel.h"
#include "verify/EnterprisePage.h"
#include "verify/IdCheckPage.h"
#include "verify/ThreeElementPage.h"
#include "verify/VerificationView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Shows a form and returns it: the widget whose controls Tab walks.
using FormOpener = std::function<QWidget*(ShellHarness&)>;
// Whether a key's effect has come about.
using Effect = std::function<bool(ShellHarness&)>;

// Returns the view it was given, so an opener can show a view and hand it back in one expression.
QWidget* shownView(ShellHarness& shell, QWidget* view)
{
    shell.window().showView(view);
    return view;
}

// Unnamed widgets fall back to their class name, so they still appear in the walk. For example, an
// unnamed QLineEdit appears as "QLineEdit".
QString nameOf(QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The names of the controls Tab reaches from first, until the focus comes back to it or
// leaves the form; "(stuck)" when a Tab leaves the focus on a control other than first.
QStringList tabWalk(QWidget* form, QWidget* first)
{
    // Setting the focus with the Tab reason makes the first control receive it as if it had been
    // reached by Tab, so any control that reacts to the focus reason behaves as it would under the
    // keyboard.
    first->setFocus(Qt::TabFocusReason);
    // The focus may arrive only after events are processed, so this polls. If it never arrives, a
    // single marker entry is returned so the caller's comparison fails with a message naming the
    // control.
    if (!QTest::qWaitFor([first] { return first->hasFocus(); }))
        return {QStringLiteral("(no focus on %1)").arg(first->objectName())};
    QStringList names{nameOf(first)};
    // The cap of 40 ends the walk if Tab cycles among controls that never lead back to first. The
    // longest expected order in this file has 11 entries, so the cap is never the normal way out.
    for (int step = 0; step < 40; ++step) {
        // The next Tab is sent to whichever widget holds the focus now, not to first, so each step
        // continues from where the previous one left off.
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The walk stops when nothing has the focus, when it wraps back to first, or when it
        // reaches a widget outside the form, such as the navigation bar. Only one lap of this
        // form's own controls is recorded.
        if (!now || now == first || !form->isAncestorOf(now))
            break;
        // If Tab leaves the focus where it was, every later Tab would do the same, so a marker is
        // recorded and the walk ends.
        if (now == before) {
            names.append(QStringLiteral("(stuck)"));
            break;
        }
        names.append(nameOf(now));
    }
    return names;
}

// Prefixes each value. For example, numbered("fuelTile", {"50", "100"}) gives {"fuelTile50",
// "fuelTile100"}, matching how the tiles are named in the expected orders.
QStringList numbered(const QString& prefix, const QStringList& values)
{
    QStringList names;
    for (const QString& value : values)
        names.append(prefix + value);
    return names;
}

// What is drawn where widget lies in its window (a drawn entry's frame is its parent's).
QImage areaOf(QWidget* widget)
{
    // The window is grabbed over the widget's rectangle, rather than grabbing the widget alone, so
    // anything the parent draws around the widget is captured too. mapTo gives the widget's
    // top-left corner in window coordinates.
    QWidget* window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

// builtView can give null here, as the check shows, in which case the answer is false rather than
// a crash.
template <typename View> bool shownInWindow(ShellHarness& s)
{
    auto* view = s.window().builtView<View>();
    return view && view->isVisible();
}

// Page `page` of a view with pages, shown.
FormOpener rechargePage(int page)
{
    // The page number is captured by value, so each data row keeps its own page after this
    // function returns.
    return FormOpener([page](ShellHarness& s) -> QWidget* {
        auto* view = s.window().view<RechargeView>();
        shownView(s, view);
        // The page is selected before it is returned, so its controls are showing when the Tab
        // walk or the key presses begin.
        view->selectPage(page);
        return view->page(page);
    });
}

FormOpener verificationPage(int page)
{
    return FormOpener([page](ShellHarness& s) -> QWidget* {
        auto* view = s.window().view<VerificationView>();
        shownView(s, view);
        view->selectPage(page);
        // The bank and phone pages share one type, so all four pages are found by object name.
        // Page numbers run from 1, so the valid range is 1 to 4; for example, 2 gives bankPage.
        QWidget* pages[] = {named<IdCheckPage>(view, "idPage"),
                            named<ThreeElementPage>(view, "bankPage"),
                            named<ThreeElementPage>(view, "phonePage"),
                            named<EnterprisePage>(view, "enterprisePage")};
        return pages[page - 1];
    });
}

FormOpener fundsPage(int page)
{
    return FormOpener([page](ShellHarness& s) -> QWidget* {
        auto* view = s.window().view<TopUpView>();
        shownView(s, view);
        view->selectPage(page);
        // Page 1 is a named child of the top-up view, while pages 2 and 3 are separate views taken
        // from the window. Valid page numbers are 1 to 3.
        QWidget* pages[] = {named<QWidget>(view, "topUpPage"),
                            s.window().view<CreditTransferView>(), s.window().view<WithdrawView>()};
        return pages[page - 1];
    });
}

} // namespace

// Registering these function types lets them serve as columns in the data-driven tests, since
// QTest::addColumn needs a metatype.
Q_DECLARE_METATYPE(FormOpener)
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

class TestTabOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each data row of each test function and cleanup after it, so every
    // row starts with a fresh server and shell.
    void init();
    void cleanup();
    void readingOrder_data();
    void readingOrder();
    void enterRunsDefault_data();
    void enterRunsDefault();
    void loginBoxesTakeTurns();
    void keyboardReach_data();
    void keyboardReach();
    void moneyButtonsTakeEnter_data();
    void moneyButtonsTakeEnter();

private:
    // Logs in if asked, shows the form through the opener, and waits until its window is active;
    // returns null if the window never becomes active.
    QWidget* show(const FormOpener& open, bool loggedIn);

    // A loopback HTTP server; the shell is built on its base URL.
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    // Holds the window of a form that opened outside the shell window. QPointer turns null if that
    // window is deleted elsewhere, so the delete in cleanup then does nothing.
    QPointer<QWidget> m_ownWindow;
};

void TestTabOrder::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    // On failure QVERIFY returns from init, so no shell is created and the row fails.
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
}

void TestTabOrder::cleanup()
{
    // Tear-down runs in the reverse order of creation: the form's own window first, then the
    // shell, then the server the shell points at.
    delete m_ownWindow;
    m_shell.reset();
    m_server.reset();
}

QWidget* TestTabOrder::show(const FormOpener& open, bool loggedIn)
{
    if (loggedIn)
        m_shell->logInLocally();
    // The main window is shown before the opener runs, so views placed in it become visible.
    m_shell->window().show();
    QWidget* form = open(*m_shell);
    QWidget* window = form->window();
    // Forms such as the password recovery view open in their own top-level window. Such a window
    // is remembered so that cleanup deletes it.
    if (window != &m_shell->window())
        m_ownWindow = window;
    window->show();
    window->activateWindow();
    // Keyboard events only reach the active window, so a row whose window never activates ends
    // here with null, and the caller's QVERIFY fails.
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return form;
}

void TestTabOrder::readingOrder_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<QStringList>("order");

    // The login boxes take Tab in turn, as the login form always did; Enter logs in.
    QTest::newRow("login") << false << FormOpener([](ShellHarness& s) {
        // LoginView is opened logged out; its expected order has only the two boxes because Tab
        // cycles between them.
        return shownView(s, s.window().view<LoginView>());
    }) << QStringList{"accountEdit", "passwordEdit"};
    QTest::newRow("register") << false << FormOpener([](ShellHarness& s) {
        return shownView(s, s.window().view<RegisterView>());
    }) << QStringList{"accountEdit",   "passwordEdit", "payPasswordEdit", "nameEdit",
                      "phoneEdit",     "codeButton",   "smsCodeEdit",     "registerButton",
                      "agreementLink", "loginLink",    "recoverLink"};
    // Opened in its own window with the shell window as parent, so show() records it for cleanup.
    QTest::newRow("recover password") << false << FormOpener([](ShellHarness& s) -> QWidget* {
        return RecoverPasswordView::open(s.context(), &s.window());
    }) << QStringList{"accountEdit", "phoneEdit", "codeEdit", "codePicture", "recoverButton"};
    QTest::newRow("change password") << true << FormOpener([](ShellHarness& s) {
        return shownView(s, s.window().view<ChangePasswordView>());
    }) << QStringList{"loginCurrentEdit", "loginNewEdit", "loginConfirmEdit", "changeLoginButton",
                      "payCurrentEdit",   "payNewEdit",   "payConfirmEdit",   "changePayButton"};

    // The order runs number box, the eight amount tiles from left to right, then the list of small
    // values.
    QTest::newRow("recharge mobile")
        << true << rechargePage(1)
        << QStringList{"mobileNumberEdit"} +
               numbered("mobileTile", {"10", "20", "30", "50", "100", "200", "300", "500"}) +
               QStringList{"mobileSmallValueList"};
    QTest::newRow("recharge data")
        << true << rechargePage(2)
        << QStringList{"dataNumberEdit"} + numbered("dataTile", {"10M", "20M", "30M", "50M", "100M",
                                                                 "200M", "500M", "1G", "2G"});
    // The price button stands beside both rows of choices, so it follows them.
    QTest::newRow("recharge Tencent")
        << true << rechargePage(3)
        << QStringList{"tencentQqEdit",    "tencentNicknameButton", "tencentQCoinBox",
                       "tencentCountEdit", "tencentProductBox",     "tencentQueryPriceButton"};
    QTest::newRow("recharge fuel")
        << true << rechargePage(4)
        << QStringList{"fuelCardEdit", "fuelPetroChinaButton"} +
               numbered("fuelTile", {"50", "100", "200", "500"}) + QStringList{"fuelPhoneEdit"};
    QTest::newRow("recharge landline")
        << true << rechargePage(5)
        << QStringList{"landlineNumberEdit", "landlineLandlineButton", "landlineTelecomButton"} +
               numbered("landlineTile", {"10", "20", "30", "50", "100", "300"});
    // The games entry is chosen by the strip's own index rather than by a page number. Tab then
    // stays in a single stop, the game grid.
    QTest::newRow("recharge games") << true << FormOpener([](ShellHarness& s) -> QWidget* {
        auto* view = s.window().view<RechargeView>();
        shownView(s, view);
        view->selectPage(RechargeStrip::gameEntry());
        return s.window().view<GameRechargeView>();
    }) << QStringList{"gameGrid"};

    // The numbers 1 to 4 follow the order of the pages array inside verificationPage.
    QTest::newRow("verification ID")
        << true << verificationPage(1)
        << QStringList{"idNameEdit", "idNumberEdit", "freeLookupButton"};
    QTest::newRow("verification bank card")
        << true << verificationPage(2)
        << QStringList{"bankHolderEdit", "bankCardEdit", "bankIdEdit", "bankQueryButton",
                       "bankResultBox"};
    QTest::newRow("verification phone")
        << true << verificationPage(3)
        << QStringList{"phoneNumberEdit", "phoneNameEdit", "phoneIdEdit", "phoneQueryButton",
                       "phoneResultBox"};
    QTest::newRow("verification enterprise")
        << true << verificationPage(4)
        << QStringList{"enterpriseEdit", "enterpriseQueryButton", "enterpriseResultBox"};

    // A group of options is one stop; the arrow keys choose within it.
    QTest::newRow("top-up") << true << fundsPage(1)
                            << QStringList{"topUpAmountEdit", "method_weixin", "topUpAgreement"};
    QTest::newRow("transfer") << true << fundsPage(2)
                              << QStringList{"transferInEdit", "transferInButton",
                                             "transferOutEdit", "transferOutButton"};
    QTest::newRow("withdrawal") << true << fundsPage(3)
                                << QStringList{"cardButton", "withdrawAmountEdit",
                                               "withdrawPayPasswordEdit", "withdrawButton"};
    QTest::newRow("bank card") << true << FormOpener([](ShellHarness& s) -> QWidget* {
        return BankCardDialog::open(s.context(), &s.window());
    }) << QStringList{"cardNumberEdit", "cardLookupButton", "bindCardButton"};
    QTest::newRow("records") << true << FormOpener([](ShellHarness& s) {
        return shownView(s, s.window().view<RecordsView>());
    }) << QStringList{"recordKind",   "recordPreset",  "queryButton",
                      "exportButton", "receiptButton", "recordsGrid"};
}

// Each row opens its form, starts at the first expected control, and compares the whole walk in
// one go.
void TestTabOrder::readingOrder()
{
    QFETCH(bool, loggedIn);
    QFETCH(FormOpener, open);
    QFETCH(QStringList, order);
    QWidget* form = show(open, loggedIn);
    QVERIFY(form);
    // findChild searches the form recursively by object name, so the first control may sit at any
    // depth.
    auto* first = form->findChild<QWidget*>(order.first());
    QVERIFY(first);
    // Both sides are joined with spaces, so a mismatch prints both complete sequences in one
    // failure message.
    QCOMPARE(tabWalk(form, first).join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
}

void TestTabOrder::enterRunsDefault_data()
{
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");

    // Openers shared by several rows. Every row here runs logged out.
    const FormOpener login(
        [](ShellHarness& s) { return shownView(s, s.window().view<LoginView>()); });
    const FormOpener recover([](ShellHarness& s) -> QWidget* {
        return RecoverPasswordView::open(s.context(), &s.window());
    });
    QTest::newRow("login account") << login << "accountEdit"
                                   << "defaultLoginButton";
    QTest::newRow("login password") << login << "passwordEdit"
                                    << "defaultLoginButton";
    // addRow formats the row name, giving three rows such as "recover phoneEdit", all expecting
    // recoverButton.
    for (const char* box : {"accountEdit", "phoneEdit", "codeEdit"})
        QTest::addRow("recover %s", box) << recover << box << "recoverButton";
}

void TestTabOrder::enterRunsDefault()
{
    QFETCH(FormOpener, open);
    QFETCH(QString, box);
    QFETCH(QString, button);
    QWidget* form = show(open, false);
    QVERIFY(form);
    auto* edit = form->findChild<QWidget*>(box);
    auto* target = form->findChild<QAbstractButton*>(button);
    QVERIFY(edit);
    QVERIFY(target);
    // The spy is attached before the key is sent, so it counts only presses caused by that key.
    QSignalSpy pressed(target, &QAbstractButton::clicked);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The key is delivered to the edit itself, not to the button.
    QTest::keyClick(edit, Qt::Key_Return);
    // Exactly one press is required: no press fails, and so does a press delivered twice.
    QCOMPARE(pressed.count(), 1);
    // Nothing was typed, so the form only moves the focus to the first missing box.
    QVERIFY(m_shell->waitIdle());
}

void TestTabOrder::loginBoxesTakeTurns()
{
    QWidget* form =
        show([](ShellHarness& s) { return shownView(s, s.window().view<LoginView>()); }, false);
    QVERIFY(form);
    // The opener returns the LoginView itself, so the cast matches the object's type.
    auto* login = static_cast<LoginView*>(form);
    named<QLineEdit>(login, "accountEdit")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(named<QLineEdit>(login, "accountEdit")->hasFocus());
    // Tab never leaves the two boxes, whatever else in the window takes the focus.
    for (QLineEdit* expected :
         {named<QLineEdit>(login, "passwordEdit"), named<QLineEdit>(login, "accountEdit"),
          named<QLineEdit>(login, "passwordEdit"), named<QLineEdit>(login, "accountEdit")}) {
        // Each Tab goes to whatever holds the focus, so a Tab that escaped the two boxes would
        // show up at the next comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void TestTabOrder::keyboardReach_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("press");
    QTest::addColumn<Effect>("effect");

    // From start, Shift+Tab until stop has the focus; then the arrow keys (moves) bring it
    // to target, which shows the focus, and press chooses it.
    const FormOpener login(
        [](ShellHarness& s) { return shownView(s, s.window().view<LoginView>()); });
    // Navigates to a section and returns the whole window, so the start, stop and target lookups
    // can reach the navigation bar as well as the section.
    auto section = [](Section section) {
        return FormOpener([section](ShellHarness& s) -> QWidget* {
            s.window().navigateTo(section);
            return &s.window();
        });
    };
    QTest::newRow("link 立即注册") << false << login << "accountEdit"
                                   << "registerLink" << QList<int>{} << "registerLink"
                                   << int(Qt::Key_Return) << Effect(shownInWindow<RegisterView>);
    // Space must choose a link just as Enter does in the row above.
    QTest::newRow("link 找回密码")
        << false << login << "accountEdit"
        << "recoverLink" << QList<int>{} << "recoverLink" << int(Qt::Key_Space)
        << Effect([](ShellHarness&) {
               // The recovery view opens as a top-level window, so it is searched for among the
               // top-level widgets rather than inside the shell window.
               for (QWidget* window : QApplication::topLevelWidgets()) {
                   if (qobject_cast<RecoverPasswordView*>(window) && window->isVisible())
                       return true;
               }
               return false;
           });
    // Right twice from navItem1 lands on navItem3, and Enter must select item 3 and show the
    // verification view.
    QTest::newRow("navigation, Enter")
        << false << login << "accountEdit"
        << "navItem1" << QList<int>{Qt::Key_Right, Qt::Key_Right} << "navItem3"
        << int(Qt::Key_Return) << Effect([](ShellHarness& s) {
               return named<NavigationBar>(s.window(), "NavigationBar")->selected() == 3 &&
                      shownInWindow<VerificationView>(s);
           });
    // End jumps to the last item and Left steps back one, landing on navItem6; Space must then
    // select item 6 and show the top-up view.
    QTest::newRow("navigation, Space")
        << true << section(Section::Recharge) << "mobileNumberEdit"
        << "navItem2" << QList<int>{Qt::Key_End, Qt::Key_Left} << "navItem6" << int(Qt::Key_Space)
        << Effect([](ShellHarness& s) {
               return named<NavigationBar>(s.window(), "NavigationBar")->selected() == 6 &&
                      shownInWindow<TopUpView>(s);
           });
    // Down three times moves from stripMobile, the first entry, to stripFuel, the fourth, which is
    // why selected() must be 4.
    QTest::newRow("recharge strip")
        << true << section(Section::Recharge) << "mobileNumberEdit"
        << "stripMobile" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << "stripFuel"
        << int(Qt::Key_Return) << Effect([](ShellHarness& s) {
               return named<RechargeStrip>(s.window().view<RechargeView>(), "rechargeStrip")
                          ->selected() == 4;
           });
    // End then Up lands on the entry just before the last one, which must be the games entry.
    QTest::newRow("recharge strip, games")
        << true << section(Section::Recharge) << "mobileNumberEdit"
        << "stripMobile" << QList<int>{Qt::Key_End, Qt::Key_Up} << "stripGame" << int(Qt::Key_Space)
        << Effect(shownInWindow<GameRechargeView>);
    // Down twice goes from entry 1 to entry 3, and Space must switch the view to page 3.
    QTest::newRow("verification strip")
        << true << section(Section::Verification) << "idNameEdit"
        << "verificationEntry1" << QList<int>{Qt::Key_Down, Qt::Key_Down} << "verificationEntry3"
        << int(Qt::Key_Space) << Effect([](ShellHarness& s) {
               return s.window().view<VerificationView>()->currentPage() == 3;
           });
    // Down twice moves from top-up to withdrawal, so the view must be on page 3 with the
    // withdrawal view showing.
    QTest::newRow("funds strip") << true << section(Section::Funds) << "topUpAmountEdit"
                                 << "stripTopUp" << QList<int>{Qt::Key_Down, Qt::Key_Down}
                                 << "stripWithdraw" << int(Qt::Key_Return)
                                 << Effect([](ShellHarness& s) {
                                        return s.window().view<TopUpView>()->page() == 3 &&
                                               shownInWindow<WithdrawView>(s);
                                    });
    // Shift+Tab from the cash button must reach the top-up button; Space then opens the top-up
    // view at its first page.
    QTest::newRow("funds summary picture button")
        << true << section(Section::UserCentre) << "toCashButton"
        << "topUpButton" << QList<int>{} << "topUpButton" << int(Qt::Key_Space)
        << Effect([](ShellHarness& s) {
               return s.window().view<TopUpView>()->page() == 1 && shownInWindow<TopUpView>(s);
           });
    // Space on the avatar must pop up the user centre menu.
    QTest::newRow("avatar") << true << section(Section::UserCentre) << "topUpButton"
                            << "userCenterAvatar" << QList<int>{} << "userCenterAvatar"
                            << int(Qt::Key_Space) << Effect([](ShellHarness& s) {
                                   return named<QMenu>(s.window().view<UserCenterPanel>(),
                                                       "userCenterMenu")
                                       ->isVisible();
                               });
}

void TestTabOrder::keyboardReach()
{
    QFETCH(bool, loggedIn);
    QFETCH(FormOpener, open);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QList<int>, moves);
    QFETCH(QString, target);
    QFETCH(int, press);
    QFETCH(Effect, effect);
    QWidget* form = show(open, loggedIn);
    QVERIFY(form);
    QWidget* window = form->window();
    // The lookups cover the whole window, because the stop and target may lie outside the form, in
    // the navigation bar.
    auto* first = window->findChild<QWidget*>(start);
    auto* stopAt = window->findChild<QWidget*>(stop);
    auto* goal = window->findChild<QWidget*>(target);
    QVERIFY(first && stopAt && goal);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    // Walks backwards with Shift+Tab, at most 30 times, until the stop control has the focus.
    for (int i = 0; i < 30 && !stopAt->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // On failure the message names the widget where the focus ended up.
    QVERIFY2(stopAt->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
    // The keys are stored as int in the data table, so each is cast back to Qt::Key.
    for (int key : moves)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), goal);

    // The focus is drawn, and only while it is there.
    const QImage framed = areaOf(goal);
    // The target must look different once its focus is cleared; this shows the focus frame is
    // drawn only while the focus is there.
    goal->clearFocus();
    QVERIFY(areaOf(goal) != framed);
    // The focus is restored, because the press below must reach a focused control.
    goal->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(goal->hasFocus());

    QTest::keyClick(goal, Qt::Key(press));
    // The effect may come about only after events are processed, so it is polled.
    QTRY_VERIFY(effect(*m_shell));
    // Windows and popups opened by the press are closed, so they do not linger while the row is
    // torn down.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &m_shell->window() && other->isVisible())
            other->close();
    }
}

void TestTabOrder::moneyButtonsTakeEnter_data()
{
    using Prepare = std::function<void(QWidget*)>;
    // The account level given to logInLocally; every row uses pro except 开通, which uses another
    // level.
    QTest::addColumn<QString>("level");
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inBox");
    QTest::addColumn<int>("key");

    // From start, Tab until the button has the focus (or, inBox, stay in the box), then the
    // key: Return from the main keyboard, Enter from the keypad. The button is pressed once.
    const int returnKey = Qt::Key_Return;
    // Qt::Key_Enter stands for the keypad key; the test sends it with the keypad modifier.
    const int enterKey = Qt::Key_Enter;
    const QString pro = QStringLiteral("个人专业版");
    // For rows whose button needs no setup.
    const Prepare nothing = [](QWidget*) {};
    // Stands in for the price line that enables a recharge's submit button.
    const Prepare priced = [](QWidget* page) {
        // The button's name is the page's name minus its last four characters, plus
        // "SubmitButton". For example, a page named mobilePage gives mobileSubmitButton.
        auto* submit = page->findChild<QAbstractButton*>(page->objectName().chopped(4) +
                                                         QStringLiteral("SubmitButton"));
        QVERIFY(submit);
        BusyIndicator::setRuleEnabled(submit, true);
    };
    // Clicks each checkable button whose name contains "greement". Leaving out the first letter
    // makes it match both "agreementBox" and "topUpAgreement".
    const Prepare agreed = [](QWidget* form) {
        for (auto* box : form->findChildren<QAbstractButton*>()) {
            if (box->isCheckable() && box->objectName().contains(QStringLiteral("greement")))
                box->click();
        }
    };
    // Opens the payment dialog over the recharge view, after first navigating to the recharge
    // section.
    const FormOpener payDialog([](ShellHarness& s) -> QWidget* {
        s.window().navigateTo(Section::Recharge);
        return PayPasswordDialog::open(s.context(), s.window(), *s.window().view<RechargeView>());
    });
    QTest::newRow("支付, Return in the box") << pro << payDialog << nothing << "payPasswordEdit"
                                             << "payButton" << true << enterKey;
    QTest::newRow("支付, Enter on the button") << pro << payDialog << nothing << "payPasswordEdit"
                                               << "payButton" << false << returnKey;
    // The names follow recharge pages 1 to 5, so pages[page - 1] names page page.
    const char* pages[] = {"mobile", "data", "tencent", "fuel", "landline"};
    // In each recharge row the start control is the submit button itself, so no Tab is needed. Odd
    // pages (mobile, tencent, landline) use Return and even pages (data, fuel) use keypad Enter.
    for (int page = 1; page <= 5; ++page) {
        QTest::addRow("立即充值 %s", pages[page - 1])
            << pro << rechargePage(page) << priced
            << QString::fromLatin1(pages[page - 1]) + QStringLiteral("SubmitButton")
            << QString::fromLatin1(pages[page - 1]) + QStringLiteral("SubmitButton") << false
            << (page % 2 ? returnKey : enterKey);
    }
    // The row starts on the agreement box and Tabs forward to the submit button.
    QTest::newRow("立即充值 top-up") << pro << fundsPage(1) << agreed << "topUpAgreement"
                                     << "topUpSubmitButton" << false << enterKey;
    QTest::newRow("transfer in") << pro << fundsPage(2) << nothing << "transferInEdit"
                                 << "transferInButton" << false << returnKey;
    QTest::newRow("transfer out") << pro << fundsPage(2) << nothing << "transferOutEdit"
                                  << "transferOutButton" << false << enterKey;
    QTest::newRow("提 现") << pro << fundsPage(3) << nothing << "withdrawPayPasswordEdit"
                           << "withdrawButton" << false << returnKey;
    QTest::newRow("bank card query") << pro << verificationPage(2) << nothing << "bankIdEdit"
                                     << "bankQueryButton" << false << enterKey;
    QTest::newRow("phone query") << pro << verificationPage(3) << nothing << "phoneIdEdit"
                                 << "phoneQueryButton" << false << returnKey;
    QTest::newRow("enterprise query") << pro << verificationPage(4) << nothing << "enterpriseEdit"
                                      << "enterpriseQueryButton" << false << enterKey;
    // Uses a different level from the other rows.
    QTest::newRow("开通") << QStringLiteral("个人普通版") << FormOpener([](ShellHarness& s) {
        return shownView(s, s.window().view<OpenServiceView>());
    }) << agreed << "agreementBox"
                          << "openButton" << false << returnKey;
    QTest::newRow("升级") << pro << FormOpener([](ShellHarness& s) {
        return shownView(s, s.window().view<UpgradeView>());
    }) << agreed << "agreementBox"
                          << "upgradeButton" << false << enterKey;
}

void TestTabOrder::moneyButtonsTakeEnter()
{
    QFETCH(QString, level);
    QFETCH(FormOpener, open);
    QFETCH(std::function<void(QWidget*)>, prepare);
    QFETCH(QString, start);
    QFETCH(QString, button);
    QFETCH(bool, inBox);
    QFETCH(int, key);
    // The login happens here with the row's level, and show() is called with false so it does not
    // log in again.
    m_shell->logInLocally(QStringLiteral("demo2"), level);
    QWidget* form = show(open, false);
    QVERIFY(form);
    // Setup runs after the form is shown, so its controls exist. A disabled button cannot take the
    // focus in Qt, so enabling or agreeing must come before the Tab walk.
    prepare(form);
    auto* first = form->findChild<QWidget*>(start);
    auto* target = form->findChild<QAbstractButton*>(button);
    QVERIFY2(first && target, qPrintable(start + QLatin1Char(' ') + button));
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    // Tabs forward, at most 30 times, until the button has the focus. For inBox rows there is no
    // Tab at all, and the key goes to the box.
    for (int i = 0; i < 30 && !inBox && !target->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(inBox || target->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
    QSignalSpy pressed(target, &QAbstractButton::clicked);
    // Keypad Enter carries the keypad modifier, so that key is sent with it; Return is sent
    // without one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Exactly one press is required.
    QCOMPARE(pressed.count(), 1);
    // The harness must report idle before windows are closed and the row ends.
    QVERIFY(m_shell->waitIdle());
    // Closes dialogs and windows the row opened, leaving only the shell window.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &m_shell->window() && other->isVisible())
            other->close();
    }
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTabOrder)
#include "tst_tab_order.moc"

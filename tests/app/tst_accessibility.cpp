// Keyboard and screen reader: every control of the main window's views that a user can act
// on has an accessible name; the links and the entries of the strips are named by their
// captions and can be pressed; Escape closes the windows that have a close button; a kit
// button reached by the keyboard shows its focus.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"

#include "WidgetLookup.h"
#include "account/AccountHomeView.h"
#include "account/AppearanceDialog.h"
#include "funds/BankCardDialog.h"
#include "funds/QrPayWindow.h"
#include "recharge/FaceValueTile.h"
#include "recharge/RechargeView.h"
#include "session/RecoverPasswordView.h"
#include "ui/KitButton.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/ServiceContactWindow.h"
#include "usercentre/TasksDialog.h"

#include <QAccessible>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace {

// A node counts as a control if its role is in the list, except for read-only editable text. Any
// other role counts only if it offers a press or toggle action. A node with a listed role returns
// from the first test and never reaches the action check: for example, a read-only EditableText is
// not a control even if it has a press action.
bool isActionable(QAccessibleInterface* node)
{
    static const QList<QAccessible::Role> controls{
        QAccessible::Button,       QAccessible::CheckBox,       QAccessible::RadioButton,
        QAccessible::ComboBox,     QAccessible::Link,           QAccessible::MenuItem,
        QAccessible::PageTab,      QAccessible::SpinBox,        QAccessible::Slider,
        QAccessible::ButtonMenu,   QAccessible::ButtonDropDown, QAccessible::ButtonDropGrid,
        QAccessible::EditableText, QAccessible::HotkeyField};
    if (controls.contains(node->role()))
        return !(node->role() == QAccessible::EditableText && node->state().readOnly);
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
        const QStringList names = actions->actionNames();
        return names.contains(QAccessibleActionInterface::pressAction()) ||
               names.contains(QAccessibleActionInterface::toggleAction());
    }
    return false;
}

// Path segment for reports: the object's name, else its class name, and "?" for a node that has no
// QObject behind it.
QString label(QAccessibleInterface* node)
{
    QObject* object = node->object();
    if (!object)
        return QStringLiteral("?");
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Every actionable node under node without a name, as a path of object names.
void collectUnnamed(QAccessibleInterface* node, const QString& path, QStringList* unnamed,
                    int* actionable)
{
    // Null or invalid nodes are skipped silently, so a broken subtree adds nothing to either list.
    if (!node || !node->isValid())
        return;
    if (isActionable(node)) {
        // The caller uses this count to make sure the walk actually reached the views, not just a
        // few nodes.
        ++*actionable;
        // A name that is only whitespace counts as no name.
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed->append(path + QStringLiteral(" [role %1]").arg(int(node->role())));
    }
    // The rows of grids and lists are data, not controls.
    const QAccessible::Role role = node->role();
    // The table, list or tree node itself has already been checked above; only its rows and cells
    // are left out.
    if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        // Children that do not yield an interface are skipped; each child's path extends the
        // parent's with its label.
        QAccessibleInterface* child = node->child(i);
        if (child)
            collectUnnamed(child, path + QLatin1Char('/') + label(child), unnamed, actionable);
    }
}

// The control at "holder/name" in the main window, with every view built.
QWidget* controlAt(ShellHarness& shell, const QString& path)
{
    // Builds every view first, so controls of views that have not been shown yet exist to be
    // found.
    shell.window().buildAllViews();
    // Only the first and last segments of the path are used. findChild searches recursively, so
    // the control can sit at any depth under the holder; the result is null when either the holder
    // or the control is not found.
    const QStringList parts = path.split(QLatin1Char('/'));
    auto* holder = shell.window().findChild<QWidget*>(parts.first());
    return holder ? holder->findChild<QWidget*>(parts.last()) : nullptr;
}

} // namespace

// Each test gets a fresh loopback server and a fresh shell logged in locally; cleanup destroys
// them again.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlNamed();
    void everyFocusableControlFits();
    void controlsReadTrue_data();
    void controlsReadTrue();
    void tilesReadAsChoices();
    void entriesNamed_data();
    void entriesNamed();
    void escapeCloses_data();
    void escapeCloses();
    void keyboardFocusShown();

private:
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void TestAccessibility::init()
{
    // The server has to be started before the shell is built, because the shell takes the server's
    // base URL.
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_shell->logInLocally();
    // Gives the session a service contact name and number before any window that shows it is
    // built.
    m_shell->changeAccount([](Session& s) {
        s.serviceContactName = QStringLiteral("客服QQ");
        s.serviceContact = QStringLiteral("10001");
    });
}

void TestAccessibility::cleanup()
{
    // The shell is destroyed first, while the server it was built against is still running.
    m_shell.reset();
    m_server.reset();
}

void TestAccessibility::everyControlNamed()
{
    // With every view built, shown or not, one walk covers them all.
    m_shell->window().buildAllViews();
    QStringList unnamed;
    int actionable = 0;
    collectUnnamed(QAccessible::queryAccessibleInterface(&m_shell->window()),
                   QStringLiteral("MainWindow"), &unnamed, &actionable);
    // Lower bound on the number of controls found, so a walk that reached almost nothing cannot
    // pass; the count is printed when the check fails.
    QVERIFY2(actionable > 50, qPrintable(QString::number(actionable)));
    for (const QString& path : std::as_const(unnamed))
        qWarning("no accessible name: %s", qPrintable(path));
    QVERIFY2(unnamed.isEmpty(), "every actionable node needs a name (listed above)");
}

// Every control of every view that Tab can reach has a name and the role of a control a
// reader knows how to announce (never a frame, a filler or a bare panel).
void TestAccessibility::everyFocusableControlFits()
{
    m_shell->window().buildAllViews();
    // Unlike isActionable, tables, lists and trees count here, since Tab can land on them.
    static const QList<QAccessible::Role> fitting{
        QAccessible::Button,   QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
        QAccessible::CheckBox, QAccessible::RadioButton,  QAccessible::ComboBox,
        QAccessible::Link,     QAccessible::PageTab,      QAccessible::SpinBox,
        QAccessible::Slider,   QAccessible::EditableText, QAccessible::Table,
        QAccessible::List,     QAccessible::Tree,         QAccessible::HotkeyField};
    QStringList faults;
    int focusable = 0;
    // findChildren is recursive, so this covers every widget in every built view.
    for (QWidget* widget : m_shell->window().findChildren<QWidget*>()) {
        // (The lists of open drop-downs are windows of their own; "qt_" parts, such as a
        // date box's text field, read as the control they belong to.)
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->window() != &m_shell->window() ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // QVERIFY inside the loop ends the whole test at the first widget that has no accessible
        // interface.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(node);
        // A Tab-focusable widget whose interface does not report itself focusable is passed over.
        if (!node->state().focusable) // a control that only repeats another
            continue;
        ++focusable;
        // Here the role is printed in hexadecimal, unlike the decimal role printed by
        // collectUnnamed.
        const QString what =
            label(node) + QStringLiteral(" [role 0x%1]").arg(int(node->role()), 0, 16);
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            faults << what + QStringLiteral(": no name");
        if (!fitting.contains(node->role()))
            faults << what + QStringLiteral(": no control's role");
    }
    QVERIFY2(focusable > 50, qPrintable(QString::number(focusable)));
    // All faults are joined into one message, so a single failure lists every offending control.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::controlsReadTrue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // Each row: the holder/control path for controlAt, the expected role, and the expected
    // accessible name or label caption.
    QTest::newRow("avatar") << "UserCenterPanel/userCenterAvatar" << int(QAccessible::ButtonMenu)
                            << "头像";
    QTest::newRow("records kind") << "RecordsView/recordKind" << int(QAccessible::ComboBox)
                                  << "查询类型";
    QTest::newRow("records time") << "RecordsView/recordPreset" << int(QAccessible::ComboBox)
                                  << "订单时间";
    QTest::newRow("records table")
        << "RecordsView/recordsGrid" << int(QAccessible::Table) << "账户记录";
    QTest::newRow("small values") << "RechargeView/mobileSmallValueList"
                                  << int(QAccessible::ComboBox) << "小额面值";
    QTest::newRow("upgrade contact")
        << "UpgradeView/contactList" << int(QAccessible::ComboBox) << "专属客服";
}

void TestAccessibility::controlsReadTrue()
{
    QFETCH(QString, path);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget* control = controlAt(*m_shell, path);
    QVERIFY(control);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    // The role is compared as an int because the column holds an int.
    QCOMPARE(int(node->role()), role);
    // Named, or (a drop-down list on Linux, which Qt names by its value) labelled by its
    // caption.
    QString labelledBy;
    // Concatenates the names of every node that labels this control. A control whose own name
    // differs still passes when this text starts with the expected name.
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        labelledBy += label->text(QAccessible::Name);
    QVERIFY2(node->text(QAccessible::Name) == name || labelledBy.startsWith(name),
             qPrintable(node->text(QAccessible::Name) + QLatin1Char('|') + labelledBy));

    // The login form has one "登录系统" button for a reader: the small default button
    // beside it (Enter's) is passed over.
    const QList<QAbstractButton*> buttons = m_shell->window()
                                                .findChild<QWidget*>(QStringLiteral("LoginView"))
                                                ->findChildren<QAbstractButton*>();
    int announced = 0;
    for (QAbstractButton* button : buttons) {
        QAccessibleInterface* each = QAccessible::queryAccessibleInterface(button);
        // Only buttons that are named 登录系统 and have a role other than NoRole count; exactly one
        // must be announced.
        if (each->text(QAccessible::Name) == QStringLiteral("登录系统") &&
            each->role() != QAccessible::NoRole)
            ++announced;
    }
    QCOMPARE(announced, 1);
}

// The face values of a recharge page read as radio buttons, the chosen one checked.
void TestAccessibility::tilesReadAsChoices()
{
    // The recharge view is shown before the tile is looked up.
    auto* view = m_shell->window().view<RechargeView>();
    m_shell->window().showView(view);
    auto* tile = named<FaceValueTile>(view, "mobileTile50");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(node->role(), QAccessible::RadioButton);
    QCOMPARE(node->text(QAccessible::Name), tile->caption());
    QVERIFY(node->state().checkable);
    // Not chosen at first, so the press below is what checks it.
    QVERIFY(!node->state().checked);
    QVERIFY(node->actionInterface());
    // Presses through the accessibility action, as a screen reader would, rather than by a mouse
    // click.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_VERIFY polls because the selection may only show up after events are processed; the
    // accessible state has to follow it.
    QTRY_VERIFY(tile->isSelected());
    QVERIFY(node->state().checked);
}

void TestAccessibility::entriesNamed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // Rows give the holder/control path, the role and the exact name, which for these entries is
    // their caption.
    QTest::newRow("立即注册") << "LoginView/registerLink" << int(QAccessible::Link) << "立即注册";
    QTest::newRow("找回密码") << "LoginView/recoverLink" << int(QAccessible::Link) << "找回密码";
    QTest::newRow("navigation") << "NavigationBar/navItem5" << int(QAccessible::Button)
                                << "资金统计";
    QTest::newRow("recharge strip")
        << "rechargeStrip/stripTencent" << int(QAccessible::Button) << "腾讯系列直充";
    QTest::newRow("verification strip")
        << "verificationStrip/verificationEntry4" << int(QAccessible::Button) << "企业工商信息";
    QTest::newRow("funds strip") << "fundsStrip/stripCreditTransfer" << int(QAccessible::Button)
                                 << "信用转换";
}

void TestAccessibility::entriesNamed()
{
    QFETCH(QString, path);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget* entry = controlAt(*m_shell, path);
    QVERIFY(entry);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(entry);
    QVERIFY(node);
    QCOMPARE(int(node->role()), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    // Besides the name, each entry must offer the press action so a reader can activate it.
    QVERIFY(node->actionInterface());
    QVERIFY(
        node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

using WindowMaker = std::function<QWidget*(ShellHarness&)>;
// std::function has to be registered as a metatype before it can be a QTest data column.
Q_DECLARE_METATYPE(WindowMaker)

void TestAccessibility::escapeCloses_data()
{
    QTest::addColumn<WindowMaker>("make");
    // Each row builds a window on the heap and returns it; the windows are built with their own
    // constructors or their static open functions.
    QTest::newRow("tasks") << WindowMaker(
        [](ShellHarness& shell) { return new TasksDialog(shell.session()); });
    QTest::newRow("service card") << WindowMaker([](ShellHarness& shell) {
        return new ServiceContactWindow(shell.session(), &shell.window());
    });
    QTest::newRow("auto sign-in") << WindowMaker(
        [](ShellHarness& shell) { return new AutoSignInDialog(shell.context(), shell.window()); });
    QTest::newRow("QR code") << WindowMaker([](ShellHarness& shell) {
        return QrPayWindow::open(&shell.window(), QStringLiteral("weixin"),
                                 QStringLiteral("http://127.0.0.1:9/pay"), QStringLiteral("10.00"));
    });
    QTest::newRow("bank card") << WindowMaker(
        [](ShellHarness& shell) { return BankCardDialog::open(shell.context(), &shell.window()); });
    QTest::newRow("password recovery") << WindowMaker([](ShellHarness& shell) {
        return RecoverPasswordView::open(shell.context(), &shell.window());
    });
    QTest::newRow("appearance") << WindowMaker([](ShellHarness& shell) {
        auto* dialog =
            new AppearanceDialog(*shell.window().view<AccountHomeView>(), &shell.window());
        // Set here so that when Escape closes the dialog it is also deleted and the QPointer in
        // escapeCloses becomes null.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    });
}

void TestAccessibility::escapeCloses()
{
    QFETCH(WindowMaker, make);
    // QPointer turns null if the window deletes itself on close, so the checks below never use a
    // dangling pointer.
    QPointer<QWidget> window = make(*m_shell);
    QVERIFY(window);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Escape goes to the widget that holds the focus, or to the window itself if nothing in it has
    // the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
    QTest::keyClick(target, Qt::Key_Escape);
    // Passes if the window was deleted or merely hidden.
    QTRY_VERIFY(!window || !window->isVisible());
    // Deletes windows that were only hidden; if the window was already deleted, the QPointer is
    // null and delete does nothing.
    delete window;
}

void TestAccessibility::keyboardFocusShown()
{
    QPointer<BankCardDialog> dialog = BankCardDialog::open(m_shell->context(), &m_shell->window());
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    KitButton* button = nullptr;
    // The last enabled, Tab-focusable KitButton in the dialog is the one that is checked.
    for (KitButton* candidate : dialog->findChildren<KitButton*>()) {
        if (candidate->focusPolicy() & Qt::TabFocus && candidate->isEnabled())
            button = candidate;
    }
    QVERIFY(button);
    // Snapshot without the focus, to compare against once the keyboard has brought the focus to
    // the button.
    const QImage plain = button->grab().toImage();
    // Tab until the button has the focus, as a keyboard user would.
    for (int i = 0; i < 20 && !button->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(),
                        Qt::Key_Tab);
    QTRY_VERIFY(button->hasFocus());
    // The button must paint differently with the focus; identical images mean the focus is not
    // shown.
    QVERIFY(button->grab().toImage() != plain);
    dialog->close();
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

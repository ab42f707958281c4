// At twice the pixel density every picture a view shows is held at the screen's pixel
// ratio (drawn from enough pixels, never scaled up when painted), and the self-painted
// widgets render at that ratio too.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "account/SignInRecordsGrid.h"
#include "funds/QrPayWindow.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/RechargeView.h"
#include "session/RecoverPasswordView.h"
#include "ui/KitButton.h"
#include "ui/KitPanel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/AutoSignInDialog.h"
#include "usercentre/ServiceContactWindow.h"
#include "usercentre/TaskProgressCanvas.h"
#include "usercentre/TasksDialog.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs the client with QT_SCALE_FACTOR at 2 and checks three things: pictures held by views and
// dialogs carry a device pixel ratio of 2, self-painted widgets grab at twice their logical size,
// and message box icons match that ratio. initMain sets the factor before the application exists.
// init starts a loopback HTTP fixture and a logged-in ShellHarness whose main window is shown, and
// cleanup destroys the shell before the server. picturesUnder walks a window's widget tree and
// records one Picture for each pixmap it can reach. Data rows supply a WindowMaker that builds
// each window from the shell.
struct Picture
{
    // Slash-separated path below the inspected window, with an [index] or [skin] suffix; it is
    // printed when the ratio is wrong.
    QString where;
    // The pixmap's devicePixelRatio, compared fuzzily with the window's own ratio.
    qreal ratio;
};

// Joins object names from widget up to, but not including, top, and uses the class name where a
// widget has no object name. top itself gives an empty string.
QString pathOf(QWidget* widget, QWidget* top)
{
    QStringList names;
    for (QWidget* w = widget; w && w != top; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join(QLatin1Char('/'));
}

// Every picture held by the widgets under top: label pictures, kit button faces and icons,
// panel pictures, and the icons of list items as the list would draw them.
QList<Picture> picturesUnder(QWidget* top)
{
    QList<Picture> found;
    // findChildren is recursive but leaves out top, so top is added in front so that its own
    // picture is checked as well.
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : std::as_const(widgets)) {
        const QString where = pathOf(widget, top);
        // The kinds are tried in order and only the first matching branch records anything. A
        // label showing only text has a null pixmap and adds nothing.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QPixmap picture = label->pixmap();
            if (!picture.isNull())
                found.append({where, picture.devicePixelRatio()});
        } else if (auto* button = qobject_cast<KitButton*>(widget)) {
            for (const QPixmap& picture : button->pictures())
                found.append({where, picture.devicePixelRatio()});
        } else if (auto* panel = qobject_cast<KitPanel*>(widget)) {
            if (!panel->picture().isNull())
                found.append({where, panel->picture().devicePixelRatio()});
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i) {
                // A QIcon has no single ratio, so the pixmap is requested at the list's icon size
                // and device ratio, as painting would, and the ratio of the result is recorded.
                const QIcon icon = list->item(i)->icon();
                if (!icon.isNull())
                    found.append({where + QStringLiteral("[%1]").arg(i),
                                  icon.pixmap(list->iconSize(), list->devicePixelRatioF())
                                      .devicePixelRatio()});
            }
        } else if (auto* dialog = qobject_cast<PayPasswordDialog*>(widget)) {
            // The skin is read only when the dialog reports that it has one.
            if (dialog->hasSkin())
                found.append({where + QStringLiteral("[skin]"), dialog->skin().devicePixelRatio()});
        }
    }
    return found;
}

using WindowMaker = std::function<QWidget*(ShellHarness&)>;

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class TestHiDpi : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the application, which is when Qt reads
    // QT_SCALE_FACTOR; setting it in init would come too late.
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private Q_SLOTS:
    void init();
    void cleanup();
    void picturesAtScreenRatio_data();
    void picturesAtScreenRatio();
    void paintedAtScreenRatio();
    void messageBoxIconsAtScreenRatio_data();
    void messageBoxIconsAtScreenRatio();

private:
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void TestHiDpi::init()
{
    // A fresh server and shell for every test function and data row, so windows or state left by
    // one row cannot affect the next.
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_shell->logInLocally();
    m_shell->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window()));
}

void TestHiDpi::cleanup()
{
    // Torn down in reverse order of creation: the shell goes before the server whose address it
    // was given.
    m_shell.reset();
    m_server.reset();
}

void TestHiDpi::picturesAtScreenRatio_data()
{
    QTest::addColumn<WindowMaker>("make");
    // Every view of the main window, built at once, shown or not.
    QTest::newRow("main window") << WindowMaker([](ShellHarness& s) {
        // Builds every view, hidden ones included. The maker returns the shell's own window, so
        // the test does not delete it.
        s.window().buildAllViews();
        return &s.window();
    });
    QTest::newRow("tasks") << WindowMaker(
        [](ShellHarness& s) { return new TasksDialog(s.session()); });
    QTest::newRow("service card") << WindowMaker(
        [](ShellHarness& s) { return new ServiceContactWindow(s.session(), &s.window()); });
    QTest::newRow("auto sign-in") << WindowMaker(
        [](ShellHarness& s) { return new AutoSignInDialog(s.context(), s.window()); });
    QTest::newRow("QR code") << WindowMaker([](ShellHarness& s) {
        return QrPayWindow::open(&s.window(), QStringLiteral("weixin"),
                                 QStringLiteral("http://127.0.0.1:9/pay?order=1"),
                                 QStringLiteral("10.00"));
    });
    QTest::newRow("password recovery") << WindowMaker(
        [](ShellHarness& s) { return RecoverPasswordView::open(s.context(), &s.window()); });
    QTest::newRow("pay password") << WindowMaker([](ShellHarness& s) {
        // The dialog opens for the RechargeView instance the main window already holds.
        return PayPasswordDialog::open(s.context(), s.window(), *s.window().view<RechargeView>());
    });
}

void TestHiDpi::picturesAtScreenRatio()
{
    QFETCH(WindowMaker, make);
    // QPointer becomes null if the window is destroyed in the meantime, so the later comparison
    // and delete never touch a freed widget.
    QPointer<QWidget> window = make(*m_shell);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const qreal screen = window->devicePixelRatioF();
    // The ratio must really be 2; at 1, every picture would match the screen without proving
    // anything.
    QCOMPARE(screen, 2.0);
    const QList<Picture> pictures = picturesUnder(window);
    // An empty list fails as well, so a window whose pictures the walk cannot reach does not pass
    // by having nothing to compare.
    QVERIFY(!pictures.isEmpty());
    QStringList wrong;
    for (const Picture& picture : pictures) {
        if (!qFuzzyCompare(picture.ratio, screen))
            wrong.append(QStringLiteral("%1 (%2)").arg(picture.where).arg(picture.ratio));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
    // Windows built by a maker are deleted here; the main window belongs to the shell.
    if (window != &m_shell->window())
        delete window;
}

void TestHiDpi::paintedAtScreenRatio()
{
    // The sign-in grid and the task progress canvas paint themselves; what they draw lands
    // at the screen's ratio.
    auto* home = m_shell->window().view<AccountHomeView>();
    m_shell->window().showView(home);
    std::unique_ptr<TasksDialog> tasks = std::make_unique<TasksDialog>(m_shell->session());
    tasks->show();
    QVERIFY(QTest::qWaitForWindowExposed(tasks.get()));
    // The grid is grabbed through its viewport, the widget it paints on, and the canvas is grabbed
    // directly.
    for (QWidget* painted :
         {static_cast<QWidget*>(named<SignInRecordsGrid>(home, "signInGrid")->viewport()),
          static_cast<QWidget*>(named<TaskProgressCanvas>(tasks, "secondTaskCanvas"))}) {
        // grab renders at the widget's ratio. For example, a 100x40 widget must give a 200x80
        // pixmap with ratio 2, which shows its painting was done at full density.
        const QPixmap drawn = painted->grab();
        QCOMPARE(drawn.devicePixelRatio(), 2.0);
        QCOMPARE(drawn.size(), painted->size() * 2);
    }
}

void TestHiDpi::messageBoxIconsAtScreenRatio_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << false << int(MessageBox::WarningIcon);
    QTest::newRow("question") << false << int(MessageBox::QuestionIcon);
    QTest::newRow("user icon") << false << int(MessageBox::UserIcon);
    QTest::newRow("system, error") << true << int(SystemMessageBox::IconError);
    QTest::newRow("system, information") << true << int(SystemMessageBox::IconInformation);
}

// The icon of a message box is drawn from as many pixels as the screen shows.
void TestHiDpi::messageBoxIconsAtScreenRatio()
{
    QFETCH(bool, system);
    QFETCH(int, icon);
    // The hook's current state is saved and the hook is switched off, so show builds a real
    // QMessageBox for the timer to find; the saved state is restored after the box closes.
    const bool hooked = MessageBoxHook::enabled();
    MessageBoxHook::enable(false);
    qreal ratio = 0;
    // show does not return while the box is open, so the check runs from timers. The callback
    // polls every 10 ms for a visible QMessageBox, records its icon pixmap's ratio and accepts it,
    // which lets show return.
    std::function<void()> look = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                ratio = box->iconPixmap().devicePixelRatio();
                box->accept();
                return;
            }
        }
        QTimer::singleShot(10, look);
    };
    QTimer::singleShot(0, look);
    // Both kinds get the icon as an int from the data table; MessageBox casts it back to its own
    // enum.
    if (system)
        SystemMessageBox::show(&m_shell->window(), QStringLiteral("复制成功"), {}, icon);
    else
        MessageBox::show(&m_shell->window(), QStringLiteral("复制成功"), MessageBox::Confirm, {},
                         MessageBox::Icon(icon));
    MessageBoxHook::enable(hooked);
    // ratio stays 0 if no visible box was ever found, which also fails this comparison.
    QCOMPARE(ratio, 2.0);
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"

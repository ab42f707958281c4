// What the client maps into its process: after signing in through the login form against
// the demo service and showing every view (and opening a web tool, which runs in a program
// of its own), no Qt WebEngine and no OpenGL implementation (Mesa, its drivers, LLVM) is
// mapped. Qt Gui itself links the vendor-neutral GL dispatch stubs (libGLX, libEGL,
// libOpenGL, libGLdispatch); they load no driver and are mapped in any Qt window program.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "shell/ViewBase.h"
#include "ui/KitButton.h"
#include "ui/MessageBoxHook.h"
#include "usercentre/UserCenterPanel.h"
#include "verify/ToolBrowserHost.h"
#include "verify/ToolCatalogView.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The libraries mapped into this process that any pattern matches.
QStringList mappedMatching(const QRegularExpression& pattern)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (pattern.match(path).hasMatch() && !found.contains(path))
            found.append(path);
    }
    return found;
}

const QRegularExpression Forbidden(
    QStringLiteral("libQt6WebEngine|libQt6OpenGL|libQt6Quick|libLLVM|_dri\\.so|libgallium|"
                   "libglapi|libGLX_mesa|libEGL_mesa|libGL\\.so|libvulkan"));

} // namespace

class ProcessLibrariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noWebEngineOrOpenGl();
};

void ProcessLibrariesTest::noWebEngineOrOpenGl()
{
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    MainWindow& window = shell.window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* login = window.view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(QStringLiteral("demo2"));
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        window.view<UserCenterPanel>()->isVisible() || !MessageBoxHook::records().isEmpty(), 60000);
    QVERIFY(MessageBoxHook::records().isEmpty());
    QVERIFY(shell.waitIdle());

    // Every view, painted.
    window.buildAllViews();
    const QList<ViewBase*> views = window.findChildren<ViewBase*>();
    QVERIFY(views.size() >= 17);
    for (ViewBase* view : views) {
        // A view laid over another view is shown inside it.
        QList<QWidget*> chain;
        for (QWidget* widget = view; widget && widget != &window; widget = widget->parentWidget()) {
            if (qobject_cast<ViewBase*>(widget))
                chain.prepend(widget);
        }
        for (QWidget* step : std::as_const(chain))
            window.showView(step);
        QVERIFY2(view->isVisible(), view->metaObject()->className());
        window.grab();
    }
    for (int section = 1; section <= 7; ++section) {
        window.navigateTo(Section(section));
        window.grab();
    }
    QVERIFY(shell.waitIdle());
    QVERIFY2(mappedMatching(Forbidden).isEmpty(),
             qPrintable(mappedMatching(Forbidden).join(QLatin1Char('\n'))));

    // A tool opens in the browser program; this process still maps none of it.
    if (ToolBrowserHost::programPath().isEmpty())
        return;
    window.navigateTo(Section::Tools);
    auto* catalog = window.view<ToolCatalogView>();
    QSignalSpy loaded(catalog->browser(), &ToolBrowserHost::pageLoaded);
    const qsizetype boxes = MessageBoxHook::records().size();
    catalog->openTool(named<QListWidget>(catalog, "toolList")
                          ->findItems(QStringLiteral("MD5加解密"), Qt::MatchExactly)
                          .value(0));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QCOMPARE(MessageBoxHook::records().size(), boxes);
    QVERIFY2(mappedMatching(Forbidden).isEmpty(),
             qPrintable(mappedMatching(Forbidden).join(QLatin1Char('\n'))));
}

QTEST_MAIN(ProcessLibrariesTest)
#include "tst_process_libraries.moc"

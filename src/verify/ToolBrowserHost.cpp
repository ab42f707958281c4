#include "verify/ToolBrowserHost.h"

#include "verify/ToolBrowserFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>

#include <unistd.h>

namespace {

ToolBrowserHost::WindowMaker& testMaker()
{
    static ToolBrowserHost::WindowMaker maker;
    return maker;
}

QString& lastError()
{
    static QString error;
    return error;
}

ToolBrowserFactory* loadFactory()
{
    static QPluginLoader* loader = nullptr;
    if (loader && loader->isLoaded())
        return qobject_cast<ToolBrowserFactory*>(loader->instance());
    const QString path = ToolBrowserHost::pluginPath();
    if (path.isEmpty()) {
        lastError() = QStringLiteral("vardelo_toolbrowser.so not found");
        return nullptr;
    }
    // WebEngine's sandbox refuses to run as root; only then is it switched off.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!loader)
        loader = new QPluginLoader(path, qApp);
    else
        loader->setFileName(path);
    QObject* instance = loader->instance();
    auto* factory = qobject_cast<ToolBrowserFactory*>(instance);
    if (!factory)
        lastError() = loader->errorString();
    return factory;
}

} // namespace

QString ToolBrowserHost::pluginPath()
{
    const QString name = QStringLiteral("vardelo_toolbrowser.so");
    QStringList folders{QCoreApplication::applicationDirPath()};
    const QString extra = qEnvironmentVariable("VARDELO_PLUGIN_DIR");
    if (!extra.isEmpty())
        folders << extra;
    // The test programs live in tests/ beside bin/ in the build tree; an installed program
    // keeps its plugin in lib/vardelo/plugins beside bin/ (out of the linker's folders).
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")
            << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/vardelo/plugins");
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

QWidget* ToolBrowserHost::openWindow(const QUrl& startPage, const QUrl& address)
{
    if (testMaker())
        return testMaker()(startPage, address);
    ToolBrowserFactory* factory = loadFactory();
    if (!factory)
        return nullptr;
    QWidget* window = factory->createWindow(startPage);
    factory->navigate(window, address);
    return window;
}

QString ToolBrowserHost::errorString()
{
    return lastError();
}

bool ToolBrowserHost::webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngine");
}

void ToolBrowserHost::setWindowMakerForTests(WindowMaker maker)
{
    testMaker() = std::move(maker);
}

#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// Makes the web tool windows. The browser lives in a plugin beside the program
// (vardelo_toolbrowser.so), loaded on the first request, so that Qt WebEngine is mapped
// only once a tool opens. Running as root, WebEngine's sandbox cannot start; it is
// turned off (QTWEBENGINE_DISABLE_SANDBOX=1) in that case only.
class ToolBrowserHost
{
public:
    // A window made for tests instead of the real browser: gets the start page and the
    // tool's page in the order the window would load them.
    using WindowMaker = std::function<QWidget*(const QUrl& startPage, const QUrl& address)>;

    // A new top-level window (not owned, deleted when closed) that loads startPage and
    // then address; nullptr when the browser plugin cannot be loaded (errorString() says why).
    static QWidget* openWindow(const QUrl& startPage, const QUrl& address);
    static QString errorString();

    // Where the plugin is looked for: the program's folder, then VARDELO_PLUGIN_DIR, then
    // lib/vardelo/plugins beside an installed program's bin/.
    static QString pluginPath();
    // Whether any Qt WebEngine library is mapped into this process (Linux: /proc/self/maps).
    static bool webEngineMapped();

    // Tests: make windows with maker instead of the plugin (an empty maker restores it).
    static void setWindowMakerForTests(WindowMaker maker);
};

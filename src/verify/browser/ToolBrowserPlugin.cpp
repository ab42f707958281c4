/*
 * Creates tool windows for the factory interface; navigate ignores any widget that is not a
 * ToolBrowserWindow.
 */
#include "ToolBrowserPlugin.h"

#include "ToolBrowserWindow.h"

QWidget* ToolBrowserPlugin::createWindow(const QUrl& startPage)
{
    return new ToolBrowserWindow(startPage);
}

void ToolBrowserPlugin::navigate(QWidget* window, const QUrl& address)
{
    if (auto* browser = qobject_cast<ToolBrowserWindow*>(window))
        browser->navigate(address);
}

#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

// What the web tool browser plugin offers. The plugin alone links Qt WebEngine, so the
// program maps no WebEngine library until the first tool opens.
class ToolBrowserFactory
{
public:
    virtual ~ToolBrowserFactory() = default;
    // A new top-level tool window, owned by nobody and deleted when closed, that has
    // started loading startPage.
    virtual QWidget* createWindow(const QUrl& startPage) = 0;
    // Tells a window made by createWindow to show another page.
    virtual void navigate(QWidget* window, const QUrl& address) = 0;
};

#define VardeloToolBrowserFactory_iid "org.vardelo.ToolBrowserFactory/1"
Q_DECLARE_INTERFACE(ToolBrowserFactory, VardeloToolBrowserFactory_iid)

#pragma once

#include "verify/ToolBrowserFactory.h"

#include <QObject>

// The plugin that makes the web tool windows.
class ToolBrowserPlugin : public QObject, public ToolBrowserFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VardeloToolBrowserFactory_iid)
    Q_INTERFACES(ToolBrowserFactory)
public:
    QWidget* createWindow(const QUrl& startPage) override;
    void navigate(QWidget* window, const QUrl& address) override;
};

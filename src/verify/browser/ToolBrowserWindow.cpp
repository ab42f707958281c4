#include "ToolBrowserWindow.h"

#include <QWebEngineView>

ToolBrowserWindow::ToolBrowserWindow(const QUrl& startPage)
    : QWidget(nullptr), m_browser(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("ToolBrowserWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("便民查询"));
    setFixedSize(WindowSize);
    m_browser->setObjectName(QStringLiteral("toolBrowser"));
    // The frame of the original window took the difference; here it is a thin margin.
    m_browser->setGeometry((WindowSize.width() - BrowserSize.width()) / 2,
                           (WindowSize.height() - BrowserSize.height()) / 2, BrowserSize.width(),
                           BrowserSize.height());
    m_browser->load(startPage);
}

void ToolBrowserWindow::navigate(const QUrl& address)
{
    m_browser->load(address);
}

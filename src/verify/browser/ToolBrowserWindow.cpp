/*
 * Sets up a top-level tool window of fixed size whose only content is a web view. The view starts
 * loading the given page as soon as the window is constructed. navigate later loads another
 * address into the same view.
 */
#include "ToolBrowserWindow.h"

#include <QVBoxLayout>
#include <QWebEngineView>

ToolBrowserWindow::ToolBrowserWindow(const QUrl& startPage)
    : QWidget(nullptr), m_browser(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("ToolBrowserWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("便民查询"));
    setFixedSize(WindowSize);
    m_browser->setObjectName(QStringLiteral("toolBrowser"));
    // The browser is the whole client area, edge to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser);
    m_browser->load(startPage);
}

void ToolBrowserWindow::navigate(const QUrl& address)
{
    m_browser->load(address);
}

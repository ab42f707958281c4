#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The web tool window: a client area of 755 × 644 filled by the embedded browser.
// Top-level, owned by nobody, deleted when closed.
class ToolBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{755, 644};

    explicit ToolBrowserWindow(const QUrl& startPage);

    void navigate(const QUrl& address);
    QWebEngineView* browser() const { return m_browser; }

private:
    QWebEngineView* m_browser;
};

#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The web tool window (755 × 644): an embedded browser of 748 × 617 filling its client
// area. Top-level, owned by nobody, deleted when closed.
class ToolBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{755, 644};
    static constexpr QSize BrowserSize{748, 617};

    explicit ToolBrowserWindow(const QUrl& startPage);

    void navigate(const QUrl& address);
    QWebEngineView* browser() const { return m_browser; }

private:
    QWebEngineView* m_browser;
};

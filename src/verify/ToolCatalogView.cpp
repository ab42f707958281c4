/*
 * Lists the tools of ToolPageTable as an icon grid that fills the view. A double click sends the
 * chosen tool to a ToolBrowserHost owned by this view. openTool checks the login, the tools lock
 * and the level gate, then handles the placeholder entry and looks up the tool's page address,
 * before it asks the host to open anything. Account signals close the browser when the account
 * logs out or its figures no longer allow web tools.
 */
#include "verify/ToolCatalogView.h"

#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/Fonts.h"
#include "ui/GateNotice.h"
#include "ui/MessageBox.h"
#include "verify/ToolBrowserHost.h"
#include "verify/core/ToolPageTable.h"

#include <QListWidget>

ToolCatalogView::ToolCatalogView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("ToolCatalogView"));
    resize(ViewSize);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("toolList"));
    m_list->setAccessibleName(QStringLiteral("查询工具"));
    m_list->setGeometry(0, 0, ViewSize.width(), ViewSize.height());
    // Static movement with Adjust resizing means items cannot be dragged, and the grid is laid out
    // again whenever the width changes.
    m_list->setViewMode(QListView::IconMode);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(48, 48));
    // Each cell is 120 × 100 around a 48 px icon. With word wrap on and eliding off, a long name
    // wraps under the icon instead of being cut short with dots.
    m_list->setGridSize(QSize(120, 100));
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setFont(Fonts::yahei(9));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget { background: #ffffff; padding: 8px; }"
                       "QListWidget::item { color: #606060; }"
                       "QListWidget::item:selected { background: #e6f2ff; color: #0088ff; }"));
    const auto& tools = ToolPageTable::items();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        // Icons follow the table order and use 1-based, two-digit numbers: index 0 gets
        // "tools/tool_01" and index 9 gets "tools/tool_10". Reordering the table changes which
        // icon each tool shows.
        const QString icon = QStringLiteral("tools/tool_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // The item text is the tool name. openTool later uses this text to look up the page, so it
        // must match the table entry exactly.
        auto* item = new QListWidgetItem(ArtLibrary::icon(icon), tools.at(i).name, m_list);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setToolTip(tools.at(i).name);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ToolCatalogView::openTool);
    // Started with the first tool; ended with the view.
    m_browser = new ToolBrowserHost(context.config.toolsOrigin, this);
    connect(m_browser, &ToolBrowserHost::failed, this, [this](const QString& message) {
        MessageBox::warn(this->shell().messageOwner(), message);
    });
    // The browser window belongs to the account and its level: it closes with the logout
    // (or a forced re-login), and when the level or the lock no longer allow the tools.
    connect(&account(), &AccountState::loggedOut, m_browser, &ToolBrowserHost::close);
    // This applies the same conditions as openTool, but through FeatureGates::allows rather than
    // GateNotice. Any change to the figures that leaves the tools no longer allowed closes the
    // window at once.
    connect(&account(), &AccountState::figuresChanged, this, [this] {
        const Session& s = session();
        if (!s.loggedIn || s.toolsLocked ||
            !FeatureGates::allows(FeatureGates::Operation::WebTool, s.level))
            m_browser->close();
    });
}

void ToolCatalogView::openTool(QListWidgetItem* item)
{
    // The header states that nullptr stands for a double click on the empty area, which opens
    // nothing.
    if (!item)
        return;
    const Session& s = session();
    QWidget* owner = shell().messageOwner();
    if (!s.loggedIn) {
        MessageBox::warn(owner, FeatureGates::loggedOutText());
        return;
    }
    // A locked catalogue returns without any message, unlike the logged-out case above.
    if (s.toolsLocked)
        return;
    // A false result from the gate ends the open here, before any item is handled.
    if (!GateNotice::pass(owner, FeatureGates::Operation::WebTool, s.level))
        return;
    const QString name = item->text();
    // The placeholder entry shows a message box and never reaches the browser.
    if (name == ToolPageTable::placeholderName()) {
        MessageBox::show(owner, QStringLiteral("更多功能请等待我们的添加.."), MessageBox::Confirm,
                         QString(), MessageBox::UserIcon);
        return;
    }
    const QString page = ToolPageTable::pageAddress(context().config.toolsOrigin, name);
    // A name that has no address under the configured origin does nothing.
    if (page.isEmpty())
        return;
    // The browser program keeps at most one tool window: a new tool replaces the open one.
    if (!m_browser->open(QUrl(ToolPageTable::startPageAddress(context().config.toolsOrigin)),
                         QUrl(page)))
        MessageBox::warn(owner, QStringLiteral("内置浏览器无法加载：") + m_browser->errorString());
}

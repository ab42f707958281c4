#pragma once

#include "shell/ViewBase.h"

class QListWidget;
class QListWidgetItem;
class ToolBrowserHost;

// The catalogue of web query tools (886 × 477): 57 items with their own icons in an icon
// view. A double click on a tool opens it in the tool browser window (a program of its own,
// ToolBrowserHost), which replaces any window opened before; the catalogue is for logged-in
// accounts above the lowest level.
class ToolCatalogView : public ViewBase
{
    Q_OBJECT
public:
    static constexpr QSize ViewSize{886, 477};

    ToolCatalogView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The tool browser program's end in the client.
    ToolBrowserHost* browser() const { return m_browser; }
    // The double click on an item (nullptr: the empty area).
    void openTool(QListWidgetItem* item);

private:
    QListWidget* m_list = nullptr;
    ToolBrowserHost* m_browser = nullptr;
};

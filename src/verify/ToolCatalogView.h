#pragma once

#include "shell/ViewBase.h"

#include <QPointer>

class QListWidget;
class QListWidgetItem;

// The catalogue of web query tools (886 × 477): 57 items with their own icons in an icon
// view. A double click on a tool opens it in the tool browser window, which replaces any
// window opened before; the catalogue is for signed-in accounts above the lowest level.
class ToolCatalogView : public ViewBase
{
    Q_OBJECT
public:
    static constexpr QSize ViewSize{886, 477};

    ToolCatalogView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // The open tool window, if any.
    QWidget* browserWindow() const { return m_window; }
    // The double click on an item (nullptr: the empty area).
    void openTool(QListWidgetItem* item);

private:
    QListWidget* m_list = nullptr;
    QPointer<QWidget> m_window;
};

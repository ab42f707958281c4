#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class ToolCatalogView : public ViewBase
{
    Q_OBJECT
public:
    ToolCatalogView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

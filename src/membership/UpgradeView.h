#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class UpgradeView : public ViewBase
{
    Q_OBJECT
public:
    UpgradeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

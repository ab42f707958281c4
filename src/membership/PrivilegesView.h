#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class PrivilegesView : public ViewBase
{
    Q_OBJECT
public:
    PrivilegesView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

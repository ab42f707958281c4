#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class ChangePasswordView : public ViewBase
{
    Q_OBJECT
public:
    ChangePasswordView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

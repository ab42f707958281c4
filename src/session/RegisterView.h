#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class RegisterView : public ViewBase
{
    Q_OBJECT
public:
    RegisterView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

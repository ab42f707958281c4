#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class WithdrawView : public ViewBase
{
    Q_OBJECT
public:
    WithdrawView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class VerificationView : public ViewBase
{
    Q_OBJECT
public:
    VerificationView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

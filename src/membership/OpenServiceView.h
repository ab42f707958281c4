#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class OpenServiceView : public ViewBase
{
    Q_OBJECT
public:
    OpenServiceView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

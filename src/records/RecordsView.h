#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class RecordsView : public ViewBase
{
    Q_OBJECT
public:
    RecordsView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

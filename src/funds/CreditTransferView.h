#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class CreditTransferView : public ViewBase
{
    Q_OBJECT
public:
    CreditTransferView(AppContext& context, Shell& shell, QWidget* parent = nullptr);
};

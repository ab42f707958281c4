#pragma once

#include "shell/ViewBase.h"

// Created with the view tree; its content comes with its own feature.
class TopUpView : public ViewBase
{
    Q_OBJECT
public:
    TopUpView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The funds pages: 1 "账户充值", 2 "信用转换" (credit transfer), 3 "资金提现" (withdrawal).
    void selectPage(int page);
    int page() const { return m_page; }

private:
    int m_page = 1;
};

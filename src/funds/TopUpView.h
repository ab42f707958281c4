#pragma once

#include "shell/ViewBase.h"

#include <QList>

#include <qcoro/qcorotask.h>

class KitButton;
class StripKeys;
struct TopUpOutcome;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The funds area (886 × 477): the left strip ("账户充值", "信用转换", "资金提现") and the
// top-up page. The credit transfer and withdrawal pages are views of their own, placed
// beside the strip by the shell and shown by selectPage.
class TopUpView : public ViewBase
{
    Q_OBJECT
public:
    TopUpView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The one way to pick a page: 1 "账户充值" (top-up), 2 "信用转换" (credit transfer),
    // 3 "资金提现" (withdrawal).
    void selectPage(int page);
    int page() const { return m_page; }

    // The chosen method code: weixin, qq, kuaijie (at start) or zhifubao.
    QString topUpMethod() const { return m_method; }
    void chooseMethod(const QString& code);

    // Logged out: no amount, the first method, the box unticked and "立即充值" disabled.
    void switchLoggedIn(bool loggedOut);

    // The submit button's handler.
    QCoro::Task<> submitTopUp();

private:
    QRadioButton* methodOption(const QString& code) const;
    // Shows the page view (building it when first shown) or hides it if it was built.
    template <typename Page> void setPageVisible(bool visible);
    void buildStrip();
    void buildTopUpPage();
    void styleOptions();
    void paintStrip();
    void showOutcome(const TopUpOutcome& outcome, const QString& method, const QString& amountText);

    int m_page = 1;
    QString m_method;
    QList<KitButton*> m_strip;
    StripKeys* m_stripKeys = nullptr;
    QWidget* m_topUpPage = nullptr;
    QLineEdit* m_amount = nullptr;
    QButtonGroup* m_methods = nullptr;
    QList<QRadioButton*> m_options;
    QCheckBox* m_agreement = nullptr;
    KitButton* m_submit = nullptr;
};

#pragma once

#include "shell/ViewBase.h"

class KitButton;
class KitLabel;
class KitLink;
class KitPanel;
class QLabel;

// The first page of the user-centre panel: the account's level with its badge and bar,
// today's sign-in line, the money figures and the four ways into the funds pages.
class FundsSummaryView : public ViewBase
{
    Q_OBJECT
public:
    static constexpr int BarLeft = 110;
    static constexpr int BarTop = 78;

    FundsSummaryView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    QString badgeName() const { return m_badgeName; }

    // "设置自动签到": the sign-in mode dialog, for the levels that have the sign-in.
    void openAutoSignIn();
    // The four picture buttons: the funds page (1 top-up, 2 credit transfer, 3 withdrawal).
    void goToFundsPage(int page);
    // "近30天消费": the spending chart window, built when first opened.
    void openSpendingChart();

    // What the view shows of the account; the shell connects these to the account state.
    void fillLevel();
    void fillSignInLine();
    void fillFigures();
    void fillWithdrawalDue();

Q_SIGNALS:
    // The sign-in mode dialog belongs to the sign-in feature, which connects here.
    void autoSignInRequested();
    // "点击升级": opening or upgrade, as the level button of the user-centre panel.
    void upgradeRequested();
    // The funds section at page 1 to 3.
    void fundsPageRequested(int page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createLevelBlock();
    void createSignInLine();
    void createFigures();
    void createButtons();
    void createChartLink();
    KitLabel* figure(const QString& icon, const QString& caption, const QString& name, QPoint at,
                     const QString& initial = QStringLiteral("0"));
    KitButton* fundsButton(const QString& picture, const QString& name, int left, int page);

    void showBar(int width);

    QString m_badgeName;
    QLabel* m_badge = nullptr;
    KitLabel* m_levelLine = nullptr;
    QLabel* m_track = nullptr;
    QLabel* m_bar = nullptr;
    QLabel* m_marker = nullptr;
    KitLink* m_upgradeLink = nullptr;
    KitPanel* m_strip = nullptr;
    KitLabel* m_signInText = nullptr;
    KitLabel* m_signInAmount = nullptr;
    KitLink* m_autoSignInLink = nullptr;
    KitLabel* m_funds = nullptr;
    KitLabel* m_credit = nullptr;
    KitLabel* m_frozen = nullptr;
    KitLabel* m_withdrawing = nullptr;
    KitLabel* m_outgoing = nullptr;
    KitLabel* m_due = nullptr;
    KitButton* m_topUp = nullptr;
    KitButton* m_withdraw = nullptr;
    KitButton* m_toCredit = nullptr;
    KitButton* m_toCash = nullptr;
};

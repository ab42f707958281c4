#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

#include <array>

class KitButton;
class KitLabel;
class KitLink;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// Raises a 个人专业版, 企业标准版 or 企业定制版 account to a chosen enterprise level for the
// price difference.
class UpgradeView : public ViewBase
{
    Q_OBJECT
public:
    UpgradeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    QString upgradeTarget() const { return m_upgradeTarget; }

    // Target 0 企业标准版, 1 企业定制版, 2 企业旗舰版.
    void selectTarget(int target);
    void toggleAgreement();
    QCoro::Task<> upgrade();
    void showAgreement();

    // What the view shows of the account (level, balance, which targets are offered, the
    // fee of the chosen one); the shell connects this to the account state. A choice the
    // level has reached stays chosen, with "升级" greyed and the reason beside it.
    void fillLevel();
    // The user's own login or refresh: the level's first target is chosen again.
    void resetChoice();
    // Logged out: the form as it was before any account (no level, no choice, no fee).
    void switchLoggedIn(bool loggedOut);

private:
    void clearTarget();
    // No target chosen; the options enabled or not.
    void uncheckOptions(bool enabled);
    void paintOptions(int selected);
    bool targetAboveLevel() const;

    KitLabel* m_level = nullptr;
    std::array<QRadioButton*, 3> m_options{};
    QButtonGroup* m_group = nullptr;
    KitLabel* m_fee = nullptr;
    KitLabel* m_balance = nullptr;
    QComboBox* m_contact = nullptr;
    QCheckBox* m_agreement = nullptr;
    KitLink* m_agreementLink = nullptr;
    KitButton* m_upgrade = nullptr;
    KitLabel* m_reason = nullptr;
    QLabel* m_card = nullptr;

    QString m_upgradeTarget;
    double m_upgradeTargetPrice = 0;
    double m_currentLevelPrice = 0;
};

#pragma once

#include "shell/ViewBase.h"
#include "usercentre/core/PrivilegeState.h"

#include <array>

class KitButton;
class KitLabel;
class QLabel;

// What the account's level includes: a tick or a cross per feature, and the state of the
// account's own shops and apps with a button to reach each.
class PrivilegesView : public ViewBase
{
    Q_OBJECT
public:
    PrivilegesView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    bool featureTicked(int row) const { return m_ticked.at(row); }

    // The outlet buttons.
    void useOutlet(int outlet);

    // What the view shows of the account; the shell connects these to the account state.
    void fillFeatures();
    void fillTitle();
    // Logged out: the view looks as it did before any account, so none of the previous
    // account's level or outlets stays behind.
    void switchLoggedIn(bool loggedOut);

private:
    void setMark(int row, bool ticked);

    KitLabel* m_title = nullptr;
    std::array<QLabel*, PrivilegeState::FeatureCount> m_marks{};
    std::array<bool, PrivilegeState::FeatureCount> m_ticked{};
    std::array<KitLabel*, PrivilegeState::OutletCount> m_statuses{};
    std::array<KitButton*, PrivilegeState::OutletCount> m_buttons{};
};

#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class KitButton;
class QLineEdit;

// Changing the login password (the program ends after a change, so that the next login
// uses the new one; when the answer is lost the account is logged out, since the change
// may have gone through) and the pay password (in effect at once). A panel view of the
// user centre.
class ChangePasswordView : public ViewBase
{
    Q_OBJECT
public:
    ChangePasswordView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The logged-in and logged-out forms; the shell connects this to the account state.
    void switchLoggedIn(bool loggedOut);

    // When the answer to a login-password change is lost: the account is logged out and
    // the user told that the new password may already be the one.
    static QString unknownOutcomeText()
    {
        return QStringLiteral("网络原因导致未能确认登录密码是否修改成功,新密码可能已经生效,"
                              "请重新登录(原密码无法登录时,请使用新密码)");
    }

    QCoro::Task<> changeLoginPassword();
    QCoro::Task<> changePayPassword();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* passwordRow(const QString& name, const QString& label, int top);
    KitButton* changeButton(const QString& caption, const QString& name, int top);
    void clearBoxes();

    QLineEdit* m_loginCurrent = nullptr;
    QLineEdit* m_loginNew = nullptr;
    QLineEdit* m_loginConfirm = nullptr;
    QLineEdit* m_payCurrent = nullptr;
    QLineEdit* m_payNew = nullptr;
    QLineEdit* m_payConfirm = nullptr;
    KitButton* m_loginButton = nullptr;
    KitButton* m_payButton = nullptr;
};

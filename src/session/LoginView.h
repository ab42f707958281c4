#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class HeldPicture;
class KitButton;
class KitLink;
class QFrame;
class QLineEdit;
class QPushButton;
struct LoginOutcome;

// The login view: account and password boxes, the login button and the small default
// button beside it, and the links to registration and password recovery.
class LoginView : public ViewBase
{
    Q_OBJECT
public:
    LoginView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    QPushButton* defaultButton() const { return m_defaultButton; }

    QCoro::Task<> login();
    // A new account was registered: its name goes into the account box, caret at the end.
    void takeRegisteredName(const QString& name);

Q_SIGNALS:
    // "立即注册": the registration view, which the shell shows in this view's place.
    void registerRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    HeldPicture* m_background = nullptr;
    QFrame* framedField(const QString& name, const QString& iconName, int top, QLineEdit** edit);
    QCoro::Task<> completeLogin(const LoginOutcome& outcome, QString account, QString password);
    void startLogin();
    void clearPasswordAndFocus();

    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    KitButton* m_loginButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    KitLink* m_registerLink = nullptr;
    KitLink* m_recoverLink = nullptr;
    // A remembered account name was put in: the password box takes the focus when shown.
    bool m_passwordFirst = false;
};

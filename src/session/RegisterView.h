#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class HeldPicture;
class KitButton;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

// Registration: account, both passwords, name, phone and the code sent to the phone by
// text message. Shares the login view's place; hands back to it with the new name.
class RegisterView : public ViewBase
{
    Q_OBJECT
public:
    // A code can be asked for again this many seconds after it was sent (the countdown).
    static constexpr int CountdownStart = 180;
    static constexpr int CountdownIntervalMs = 1000;

    RegisterView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    bool phoneLocked() const { return m_phoneLocked; }

    QCoro::Task<> requestSmsCode();
    QCoro::Task<> registerAccount();
    // One tick of the countdown on the code button.
    void countdown();

Q_SIGNALS:
    // "立即登录": the login view, which the shell shows in this view's place.
    void loginRequested();
    // The service registered the account: the shell shows the login view with its name in.
    void registered(const QString& account);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HeldPicture* m_background = nullptr;
    QLineEdit* framedField(const QString& name, const QString& iconName, const QString& placeholder,
                           bool password, QRect frameRect, QFrame** frame, QLabel** icon = nullptr);
    KitButton* formButton(const QString& caption, const QString& name, const QString& art,
                          QRect rect);
    void setPhoneLocked(bool locked);
    // Back to the placeholder, or empty when the box has the focus.
    static void clearBox(QLineEdit* edit);
    void openRecovery();

    QLineEdit* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_payPassword = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_smsCode = nullptr;
    QFrame* m_phoneFrame = nullptr;
    QLabel* m_phoneIcon = nullptr;
    KitButton* m_codeButton = nullptr;
    KitButton* m_registerButton = nullptr;
    QTimer* m_countdown = nullptr;
    bool m_phoneLocked = false;
};

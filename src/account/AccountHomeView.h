#pragma once

#include "account/AppearanceDialog.h"
#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class AvatarChange;
class KitButton;
class KitLabel;
class KitLink;
class QLabel;
class SignInRecordsGrid;
struct SignInRecordsOutcome;

// The account home page: avatar, account, greeting, registration date and days of use,
// the mood text with "设置心情", the four sign-in figures, "自动签到设置",
// "刷新签到记录" and the sign-in records grid, in the colours of the settings file.
class AccountHomeView : public ViewBase, public AppearanceTarget
{
    Q_OBJECT
public:
    AccountHomeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    QString figureText(const QString& name) const;

    QCoro::Task<> setMood();
    QCoro::Task<> refreshSignInRecords();
    void openAutoSignIn();
    void openAppearance();
    // The menu entry "更换头像" of the user centre.
    QCoro::Task<> changeAvatar();

    QString moodText() const;
    // Shows a picture in the avatar (the built-in default when the bytes are no picture).
    void showAvatar(const QByteArray& pictureBytes);

    void previewColour(const QString& key, quint32 colorRef) override;
    void applyAppearance() override;

    // What the view shows of the account; the shell connects these to the account state.
    void fill();
    void fillMood();
    void fillAvatar();
    void showStatistics();
    void switchLoggedIn(bool loggedOut);

Q_SIGNALS:
    // "自动签到设置" passed its gate; the shell opens the dialog.
    void autoSignInRequested();
    // "近30天消费 ›": the spending chart window of the funds feature; the shell opens it.
    void spendingChartRequested();

private:
    void createHeader();
    void createFigures();
    void createRecords();
    void showDefaultAvatar();
    void showRecords(const SignInRecordsOutcome& outcome);
    void placeRegistrationLine();

    QLabel* m_background = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_decoration = nullptr;
    KitLabel* m_account = nullptr;
    KitLabel* m_greeting = nullptr;
    QList<KitLabel*> m_registration; // caption, date, caption, days, "天"
    KitLabel* m_mood = nullptr;
    KitLink* m_setMood = nullptr;
    KitLink* m_spendingChart = nullptr;
    KitLabel* m_income = nullptr;
    KitLabel* m_count = nullptr;
    KitLabel* m_best = nullptr;
    KitLabel* m_bestNote = nullptr;
    KitButton* m_autoSignIn = nullptr;
    KitButton* m_refresh = nullptr;
    SignInRecordsGrid* m_grid = nullptr;
    QLabel* m_noRecords = nullptr;
    AvatarChange* m_avatarChange = nullptr;
};

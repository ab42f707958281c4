#pragma once

#include "shell/ViewBase.h"

class QLabel;

// The account home page. So far it holds the mood text and the avatar picture that the
// sign-in writes, and forgets both at sign-out; the rest of the page comes with its own
// feature.
class AccountHomeView : public ViewBase
{
    Q_OBJECT
public:
    AccountHomeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    void setMoodText(const QString& text);
    QString moodText() const;
    void showAvatar(const QByteArray& pictureBytes);

private:
    void showDefaultAvatar();

    QLabel* m_avatar = nullptr;
    QLabel* m_mood = nullptr;
};

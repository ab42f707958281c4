/*
 * Shows the signed-in account's mood text and avatar on the home page. The constructor places two
 * labels at fixed positions and starts with the built-in small avatar. It registers a fill step
 * that copies the session's mood text and avatar in, and a reset step that clears them again on
 * sign-out. setMoodText and showAvatar may also be called from outside at any time.
 */
#include "records/AccountHomeView.h"

#include "session/Session.h"
#include "shell/SessionViews.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"

#include <QLabel>
#include <QPixmap>

AccountHomeView::AccountHomeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("AccountHomeView"));
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("homeAvatar"));
    m_avatar->setGeometry(30, 30, 80, 79);
    m_avatar->setScaledContents(true);
    m_mood = new QLabel(this);
    m_mood->setObjectName(QStringLiteral("moodLabel"));
    m_mood->setGeometry(130, 60, 400, 24);
    m_mood->setTextFormat(Qt::PlainText);
    showDefaultAvatar();
    // The mood text and the avatar, as the sign-in left them.
    shell.sessionViews().addFillStep(0, this, [this] {
        setMoodText(session().moodText);
        // Without a stored picture, the default avatar set above stays.
        if (!session().avatarImage.isEmpty())
            showAvatar(session().avatarImage);
    });
    // Row 4 of the sign-in switch: signed out, the page forgets the account.
    shell.sessionViews().addResetStep(4, this, [this](bool signedOut) {
        if (!signedOut)
            return;
        // The mood goes empty and the default picture returns, matching the state straight after
        // construction.
        m_mood->clear();
        showDefaultAvatar();
    });
}

void AccountHomeView::showDefaultAvatar()
{
    m_avatar->setPixmap(ArtLibrary::pixmap(QStringLiteral("default_avatar_small"), QSize(79, 79)));
}

void AccountHomeView::setMoodText(const QString& text)
{
    m_mood->setText(text);
}

QString AccountHomeView::moodText() const
{
    return m_mood->text();
}

void AccountHomeView::showAvatar(const QByteArray& pictureBytes)
{
    QPixmap picture;
    // Bytes that do not decode leave the pixmap null, so the label then shows no picture rather
    // than the default one.
    picture.loadFromData(pictureBytes);
    m_avatar->setPixmap(picture);
}

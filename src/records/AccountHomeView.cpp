#include "records/AccountHomeView.h"

#include "shell/MainWindow.h"
#include "ui/ArtLibrary.h"

#include <QLabel>
#include <QPixmap>

AccountHomeView::AccountHomeView(AppContext& context, MainWindow& shell, QWidget* parent)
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
    showDefaultAvatar();
    // Row 4 of the sign-in switch: signed out, the page forgets the account.
    shell.sessionViews().addResetStep(4, this, [this](bool signedOut) {
        if (!signedOut)
            return;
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
    picture.loadFromData(pictureBytes);
    m_avatar->setPixmap(picture);
}

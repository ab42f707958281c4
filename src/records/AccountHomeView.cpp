#include "records/AccountHomeView.h"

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

/*
 * Shows a fixed-size framed card with a background picture, the service manager's name under the
 * portrait, the contact after the QQ caption, and a copy button. The contact text is taken from
 * the session when the window is built and kept in m_contactText, so copyContact copies that value
 * even if the session changes afterwards.
 */
#include "usercentre/ServiceContactWindow.h"

#include "session/core/Session.h"
#include "ui/ArtLibrary.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"

#include <QLabel>

ServiceContactWindow::ServiceContactWindow(const Session& session, QWidget* owner)
    : FramedWindow(owner, Size, QStringLiteral("我的任务")), m_contactText(session.serviceContact)
{
    setObjectName(QStringLiteral("ServiceContactWindow"));
    // The border takes the same blue as TasksDialog's frame.
    setBorderColour(QColor(0, 112, 214));
    auto* background = new QLabel(this);
    background->setGeometry(rect());
    background->setPixmap(ArtLibrary::pixmap(QStringLiteral("service_card"), size()));
    addCloseButton(true)->move(width() - 24, 7);

    // Under the manager's portrait.
    m_name =
        new KitLabel(session.serviceContactName, Fonts::yahei(11, true), QColor(64, 64, 64), this);
    m_name->setObjectName(QStringLiteral("contactNameLabel"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setGeometry(6, 128, 140, 24);
    // After the QQ caption.
    m_contact =
        new KitLabel(session.serviceContact, Fonts::yahei(13, true), Colours::highlight(), this);
    m_contact->setObjectName(QStringLiteral("contactLabel"));
    m_contact->setGeometry(192, 105, 200, 24);

    m_copy = new KitButton(QString(), this);
    m_copy->setObjectName(QStringLiteral("copyContactButton"));
    m_copy->setPurpose(QStringLiteral("复制"), QStringLiteral("复制客服联系方式"));
    m_copy->setGeometry(400, 106, 44, 22);
    m_copy->setHandCursor(true);
    // The copy art is scaled to the button's 44 by 22 size, so the geometry must be set before
    // these pixmaps are made.
    const QPixmap normal = ArtLibrary::pixmap(QStringLiteral("button_copy"), m_copy->size());
    const QPixmap pressed =
        ArtLibrary::pixmap(QStringLiteral("button_copy_pressed"), m_copy->size());
    // The normal picture serves the normal and disabled states, and the pressed picture serves
    // hover and pressed.
    m_copy->setPictures(normal, pressed, pressed, normal);
    connect(m_copy, &KitButton::clicked, this, &ServiceContactWindow::copyContact);
}

void ServiceContactWindow::copyContact()
{
    // Copies the text stored at construction rather than reading the label, then confirms with an
    // information box owned by this window.
    PlatformActions::instance().setClipboardText(m_contactText);
    SystemMessageBox::show(this, QStringLiteral("复制成功"), QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}

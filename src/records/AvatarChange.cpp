/*
 * Lets the signed-in user pick a picture, preview it, confirm it and upload it as the new avatar.
 * run walks the whole exchange as one coroutine: file dialog, JPEG encoding, a preview in the
 * user-centre panel, a confirmation box and the upload. It ends by showing either the new picture
 * or the session's previous one in both the panel and the home page. m_running keeps a second run
 * from starting while an upload is pending.
 */
#include "records/AvatarChange.h"

#include "records/AccountHomeView.h"
#include "records/AvatarEncoder.h"
#include "records/AvatarUploadExchange.h"
#include "session/AppContext.h"
#include "shell/AvatarPicture.h"
#include "shell/RecentFolder.h"
#include "shell/SessionViews.h"
#include "shell/Shell.h"
#include "shell/UserCenterPanel.h"
#include "ui/BusyIndicator.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"

#include <QFile>
#include <QPointer>

AvatarChange::AvatarChange(AppContext& context, Shell& shell, QObject* parent)
    : QObject(parent), m_context(context), m_shell(shell)
{
}

QCoro::Task<> AvatarChange::run()
{
    Session& session = m_context.session;
    if (!session.loggedIn || m_running)
        co_return;
    QWidget* owner = m_shell.messageOwner();
    const QString path = PlatformActions::instance().openFileName(
        owner, dialogTitle(), dialogFilter(), RecentFolder::folder());
    // An empty path ends the run with nothing changed.
    if (path.isEmpty())
        co_return;
    RecentFolder::remember(path);
    QFile file(path);
    std::optional<QByteArray> jpeg;
    if (file.open(QIODevice::ReadOnly))
        jpeg = AvatarEncoder::jpegFrom(file.readAll());
    // A file that cannot be opened leaves jpeg empty, just as a failed encoding does, so both end
    // in the same warning.
    if (!jpeg) {
        SystemMessageBox::show(owner, QStringLiteral("所选文件不是可以读取的图片，请重新选择"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconWarning);
        co_return;
    }

    UserCenterPanel* panel = m_shell.view<UserCenterPanel>();
    auto showEverywhere = [this, panel](const QByteArray& picture) {
        if (panel)
            panel->showAvatar(picture);
        if (auto* home = m_shell.view<AccountHomeView>())
            home->showAvatar(picture);
    };
    // Only the panel previews the choice. The home page keeps its picture until the answer is
    // known.
    if (panel)
        panel->showAvatar(*jpeg);
    const int answer = SystemMessageBox::show(
        owner, QStringLiteral("是否确认更改并上传新头像？"), QStringLiteral("提示"),
        SystemMessageBox::OkCancel | SystemMessageBox::IconInformation);
    if (answer != SystemMessageBox::OkResult) {
        // The session still holds the previous picture, so showing it undoes the preview.
        showEverywhere(session.avatarImage);
        co_return;
    }

    m_running = true;
    BusyIndicator busy{panel ? static_cast<QWidget*>(panel->avatar()) : nullptr};
    // The object can be destroyed while the upload is awaited. self turns null then, and the run
    // stops without touching m_running or any view.
    QPointer<AvatarChange> self(this);
    const AvatarUploadOutcome outcome = co_await AvatarUploadExchange::run(
        *m_context.client(), session.userName, session.loginPassword, *jpeg);
    if (!self)
        co_return;
    m_running = false;
    if (outcome.kind != AvatarUploadOutcome::Kind::Stored) {
        // The service does not hold the new picture: the previous one comes back.
        showEverywhere(session.avatarImage);
        SystemMessageBox::show(owner, QStringLiteral("头像上传失败,请稍后重试"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconWarning);
        co_return;
    }
    // The session takes the new picture only once the service stored it, so a cancel or a failure
    // can always restore from it.
    session.avatarImage = *jpeg;
    showEverywhere(session.avatarImage);
    SystemMessageBox::show(owner, QStringLiteral("头像上传成功"), QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}

/*
 * Runs the "更换头像" flow for the logged-in account: choose a file, convert it to JPEG, preview it,
 * confirm, upload, then report. run() checks the account generation after the file dialog and
 * again after the confirmation, and it drops the flow if another account logged in meanwhile.
 * m_running refuses a second run() from the time the upload starts. The account state gets the
 * picture once the service holds it, even if this object is gone after the await. The user centre
 * panel and the home page are restored to the account's own picture on cancel or failure.
 */
#include "account/AvatarChange.h"

#include "account/AccountHomeView.h"
#include "account/AvatarEncoder.h"
#include "account/AvatarPicture.h"
#include "account/core/AvatarUploadExchange.h"
#include "base/RecentFolder.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/PlatformActions.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/UserCenterPanel.h"

#include <QFile>
#include <QPointer>

AvatarChange::AvatarChange(AppContext& context, Shell& shell, QObject* parent)
    : QObject(parent), m_context(context), m_shell(shell)
{
}

QCoro::Task<> AvatarChange::run()
{
    const Session& session = m_context.session();
    // A second call during an upload returns at once.
    if (!session.loggedIn || m_running)
        co_return;
    AccountState& account = m_context.account();
    // The picture is chosen for the account logged in now.
    const AccountState::Generation askedUnder = account.generation();
    QWidget* owner = m_shell.messageOwner();
    const QString path = PlatformActions::instance().openFileName(
        owner, dialogTitle(), dialogFilter(), RecentFolder::folder());
    if (path.isEmpty())
        co_return;
    // The folder is remembered even when the file turns out not to be a picture.
    RecentFolder::remember(path);
    QFile file(path);
    std::optional<QByteArray> jpeg;
    if (file.open(QIODevice::ReadOnly))
        jpeg = AvatarEncoder::jpegFrom(file.readAll());
    if (!jpeg) {
        SystemMessageBox::show(owner, QStringLiteral("所选文件不是可以读取的图片，请重新选择"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconWarning);
        co_return;
    }

    if (!account.isCurrent(askedUnder))
        co_return;
    // The panel may not exist, so every use below checks for null. The BusyIndicator then gets
    // nullptr.
    UserCenterPanel* panel = m_shell.builtView<UserCenterPanel>();
    // The new picture is previewed in the panel while the user decides; the account's own
    // picture comes back unless it is stored.
    auto showAccountPicture = [this, panel] {
        if (panel)
            panel->fillAvatar();
        if (auto* home = m_shell.builtView<AccountHomeView>())
            home->fillAvatar();
    };
    if (panel)
        panel->showAvatar(*jpeg);
    const int answer = SystemMessageBox::show(
        owner, QStringLiteral("是否确认更改并上传新头像？"), QStringLiteral("提示"),
        SystemMessageBox::OkCancel | SystemMessageBox::IconInformation);
    // Cancelling, or an account change while the question was open, restores the shown pictures
    // and sends nothing.
    if (answer != SystemMessageBox::OkResult || !account.isCurrent(askedUnder)) {
        showAccountPicture();
        co_return;
    }

    // Set only after confirmation, and cleared below only while this object still exists.
    m_running = true;
    BusyIndicator busy{panel ? static_cast<QWidget*>(panel->avatar()) : nullptr};
    QPointer<AvatarChange> self(this);
    const QStringList fields =
        AvatarUploadExchange::requestFields(session.userName, session.loginPassword, *jpeg);
    const AvatarUploadOutcome outcome =
        co_await AvatarUploadExchange::run(*m_context.client(), fields);
    // The service holds the new picture: the account shows it whatever became of the
    // window that asked.
    const bool stored = !outcome.stale && outcome.kind == AvatarUploadOutcome::Kind::Stored;
    if (stored)
        account.setAvatar(askedUnder, *jpeg);
    if (!self)
        co_return;
    m_running = false;
    // A stale outcome ends the flow without a message and without restoring the preview.
    if (outcome.stale)
        co_return;
    if (!stored) {
        // The service does not hold the new picture: the previous one comes back.
        showAccountPicture();
        SystemMessageBox::show(owner, QStringLiteral("头像上传失败,请稍后重试"),
                               QStringLiteral("提示"),
                               SystemMessageBox::Ok | SystemMessageBox::IconWarning);
        co_return;
    }
    SystemMessageBox::show(owner, QStringLiteral("头像上传成功"), QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}

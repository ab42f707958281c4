/*
 * Builds the login request, classifies the login reply into a LoginOutcome, and fetches the saved
 * avatar file named after the account.
 */
#include "session/core/LoginExchange.h"

QStringList LoginExchange::requestFields(const QString& account, const QString& password,
                                         const QString& clientVersion)
{
    return {account, password, clientVersion, terminal()};
}

LoginOutcome LoginExchange::judge(const ServiceReply& reply)
{
    LoginOutcome outcome;
    using Kind = LoginOutcome::Kind;
    if (settleSharedReply(reply, outcome))
        return outcome;
    // The failure texts must match exactly, while a success reply need only contain its marker;
    // the shared cases were settled above.
    if (reply.text == QStringLiteral("版本不正确"))
        outcome.kind = Kind::WrongVersion;
    else if (reply.text == QStringLiteral("登录失败"))
        outcome.kind = Kind::WrongPassword;
    else if (reply.text.contains(QStringLiteral("登录成功"))) {
        outcome.fields = ReplyFields(reply.text);
        // A success reply with fewer than 36 fields counts as a wrong password, so Success always
        // carries every field up to the 36th.
        outcome.kind =
            outcome.fields.count() >= ReplyFieldCount ? Kind::Success : Kind::WrongPassword;
    } else
        outcome.kind = Kind::Other;
    return outcome;
}

QString LoginExchange::savedAvatarUrl(const QString& fileBaseUrl, const QString& account)
{
    // With base "B/" and account "abcd", the file is "B/zb_abcd.a".
    return fileBaseUrl + QStringLiteral("zb_") + account + QStringLiteral(".a");
}

QCoro::Task<ServiceReply> LoginExchange::fetchSavedAvatar(ServiceClient& client,
                                                          QString fileBaseUrl, QString account)
{
    // The log names the file's kind, never the account in its name.
    co_return co_await client.getFile(QStringLiteral("saved avatar"),
                                      savedAvatarUrl(fileBaseUrl, account),
                                      ServiceClient::Scope::Account);
}

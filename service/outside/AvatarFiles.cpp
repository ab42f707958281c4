/*
 * Serves the avatar file port. It accepts only GET and HEAD, takes the account name from a path
 * shaped "/zb_<account>.a", and answers the stored avatar bytes from DemoDatabase. Each outcome
 * (405, 404 or the byte count) is written to the request log.
 */
#include "outside/AvatarFiles.h"

#include "http/RequestLog.h"
#include "stores/DemoDatabase.h"

AvatarFiles::AvatarFiles(DemoDatabase* database) : m_database(database) {}

HttpResponse AvatarFiles::handle(const HttpRequest& request) const
{
    if (request.method != "GET" && request.method != "HEAD") {
        RequestLog::write(QStringLiteral("files"), request.path, {}, QStringLiteral("405"));
        return HttpResponse::gbkText(QStringLiteral("只接受GET请求"), 405);
    }
    const QString prefix = QStringLiteral("/zb_");
    const QString suffix = QStringLiteral(".a");
    QString account;
    // "/zb_alice.a" gives the account "alice". "/zb_.a" is no longer than the prefix and suffix
    // together, so it gives no account and ends in a 404 without a database lookup.
    if (request.path.startsWith(prefix) && request.path.endsWith(suffix) &&
        request.path.size() > prefix.size() + suffix.size())
        account =
            request.path.mid(prefix.size(), request.path.size() - prefix.size() - suffix.size());
    const QByteArray bytes = account.isEmpty() ? QByteArray() : m_database->avatar(account);
    // An account with no stored avatar is treated the same as a path that does not match.
    if (bytes.isEmpty()) {
        RequestLog::write(QStringLiteral("files"), request.path, account, QStringLiteral("404"));
        // No body: a plain file read of a missing avatar then yields nothing at all.
        HttpResponse missing = HttpResponse::bytes({}, {});
        missing.status = 404;
        return missing;
    }
    RequestLog::write(QStringLiteral("files"), request.path, account,
                      QStringLiteral("%1 bytes").arg(bytes.size()));
    return HttpResponse::bytes(bytes, "application/octet-stream");
}

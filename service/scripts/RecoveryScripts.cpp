/*
 * Serves password recovery in two steps. imageCode hands out a picture of a random code plus a
 * cookie naming the session the code is kept under. recoverPasswords takes that code once, checks
 * the phone against the account and allows one recovery per account per hour. It then replaces
 * both passwords with random ones sent to the demo SMS inbox. The codes sit in an ExpiringStore
 * keyed by cookie value and the recovery times in a hash keyed by account, both in memory and
 * timed with the settable clock. The picture must be fetched before zhmm.php so its cookie holds a
 * code.
 */
#include "scripts/RecoveryScripts.h"

#include "http/RequestLog.h"
#include "outside/DemoSmsInbox.h"
#include "pictures/ImageCodePainter.h"
#include "scripts/RandomText.h"
#include "scripts/ScriptRegistry.h"
#include "stores/DemoDatabase.h"

#include "session/core/CredentialRules.h"

#include <QRandomGenerator>

namespace {

// The 32-character alphabet the new passwords are drawn from.
const QString LowerLettersAndDigits = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
constexpr int SessionBytes = 16;
constexpr int RecoveredPasswordLength = 8;

bool isSessionValue(const QString& value)
{
    // Only the form newSessionValue writes is accepted: exactly 32 lowercase hex characters.
    // Uppercase hex or any other length makes the caller draw a fresh session.
    if (value.size() != SessionBytes * 2)
        return false;
    for (const QChar c : value) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

QString newSessionValue()
{
    QByteArray bytes(SessionBytes, Qt::Uninitialized);
    // The 16 bytes are filled as 4 quint32 words from the system generator, then hex-encoded to 32
    // characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          SessionBytes / 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

RecoveryScripts::RecoveryScripts(DemoDatabase* database, DemoSmsInbox* inbox)
    : m_database(database), m_inbox(inbox), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void RecoveryScripts::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RecoveryScripts::registerInto(ScriptRegistry& registry)
{
    // zhyzm.php is a page answered as a raw HTTP response; zhmm.php is a 3-field script that needs
    // no login.
    registry.addPage(QStringLiteral("zhyzm.php"),
                     [this](const HttpRequest& r) { return imageCode(r); });
    registry.add({.name = QStringLiteral("zhmm.php"),
                  .fields = 3,
                  .run = [this](const ScriptCall& c) { return recoverPasswords(c); }});
}

// Scans every Cookie header, split on ';', and returns the first pair whose name matches exactly,
// case included. Pairs with no '=' or an empty name are skipped, and the value is returned as
// sent, unquoted.
QString RecoveryScripts::cookieValue(const HttpRequest& request, const QByteArray& name)
{
    for (const auto& header : request.headers) {
        if (header.first.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& item : header.second.split(';')) {
            const QByteArray pair = item.trimmed();
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0 && pair.left(equals) == name)
                return QString::fromLatin1(pair.mid(equals + 1));
        }
    }
    return {};
}

HttpResponse RecoveryScripts::imageCode(const HttpRequest& request)
{
    const QDateTime time = now();
    // Lapsed codes are dropped first, so a cookie whose code has expired is no longer found and
    // gets a new session.
    m_imageCodes.expire(time, ImageCodeLifetimeSeconds);
    QString session = cookieValue(request, cookieName());
    // A cookie value is reused only when it is well formed and still held.
    if (!isSessionValue(session) || !m_imageCodes.find(session))
        session = newSessionValue();
    const QString code =
        RandomText::draw(ImageCodePainter::alphabet(), CredentialRules::ImageCodeLength);
    // A known session keeps its owner's count; it is stored anew as the newest entry.
    m_imageCodes.put(session, request.peer, code, time);

    // The picture is drawn from the code with a fresh random number from the system generator as
    // its second argument.
    HttpResponse response = HttpResponse::bytes(
        ImageCodePainter::png(code, QRandomGenerator::system()->generate()), "image/png");
    response.headers.append(qMakePair(
        QByteArray("Set-Cookie"), cookieName() + "=" + session.toLatin1() + "; Path=/; HttpOnly"));
    // no-store keeps a cached picture from being shown for a newer code.
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    RequestLog::write(QStringLiteral("service"), QStringLiteral("zhyzm.php"), {},
                      QStringLiteral("picture"));
    return response;
}

QString RecoveryScripts::imageCodeFor(const QString& session) const
{
    const auto* kept = m_imageCodes.find(session);
    return kept ? kept->value : QString();
}

// The entry is removed whatever the outcome, so each session serves one attempt. A code is
// accepted only while under 600 seconds old: one stored at 10:00:00 is valid at 10:09:59 but empty
// at 10:10:00.
QString RecoveryScripts::takeImageCode(const QString& session)
{
    const auto* kept = m_imageCodes.find(session);
    if (!kept)
        return {};
    const QString code =
        kept->storedAt.secsTo(now()) < ImageCodeLifetimeSeconds ? kept->value : QString();
    m_imageCodes.remove(session);
    return code;
}

// Fields: account, phone, image code; the image-code cookie travels with the request.
ScriptOutcome RecoveryScripts::recoverPasswords(const ScriptCall& call)
{
    const QString name = call.name();
    const QString& phone = call.fields.at(1);
    const QString& code = call.fields.at(2);

    // The code is taken before any other check, so a wrong account or phone also uses it up.
    const QString expected = takeImageCode(cookieValue(call.request, cookieName()));
    // An empty expected code fails every attempt, whether the cookie is missing, unknown or
    // lapsed; the comparison ignores case.
    if (expected.isEmpty() || code.compare(expected, Qt::CaseInsensitive) != 0)
        return {QStringLiteral("验证码不正确"), name, {}};
    const auto account = m_database->account(name);
    // An unknown account and a wrong phone get the same reply.
    if (!account || account->phone != phone)
        return {QStringLiteral("失败"), name, {}};
    const QDateTime time = now();
    // With a recovery at 09:00:00, a try at 09:59:59 is refused (3599 < 3600) and one at 10:00:00
    // goes on.
    const auto last = m_recoveredAt.constFind(name);
    if (last != m_recoveredAt.constEnd() && last->secsTo(time) < RecoveryIntervalSeconds)
        return {QStringLiteral("一个小时内只能找回一次"), name, {}};
    // The phone's reachability is checked before any password changes.
    if (!DemoSmsInbox::reachable(account->phone))
        return {QStringLiteral("发送不成功"), name, {}};

    // The old passwords are known to nobody (only their hashes are kept): both are set
    // anew and the new ones go to the registered phone.
    const QString loginPassword = RandomText::draw(LowerLettersAndDigits, RecoveredPasswordLength);
    // The pay password is redrawn until it differs from the login password.
    QString payPassword;
    do {
        payPassword = RandomText::draw(LowerLettersAndDigits, RecoveredPasswordLength);
    } while (payPassword == loginPassword);
    // The recovery time is recorded only after both passwords are stored, so a failed save does
    // not start the hour.
    if (!m_database->setPasswords(name, loginPassword, payPassword))
        return {QStringLiteral("发送不成功"), name, QStringLiteral("发送不成功 (未能保存)")};
    m_recoveredAt.insert(name, time);
    m_inbox->deliver(
        account->phone,
        QStringLiteral("【Vardelo】您的账户%1的密码已重置。新登录密码：%2，新支付密码：%3。"
                       "请登录后尽快修改密码，并删除本短信。")
            .arg(name, loginPassword, payPassword),
        time);
    return {QStringLiteral("成功"), name, QStringLiteral("成功 (新密码已发至演示短信收件箱)")};
}

/*
 * Implements registration, password recovery and the two password changes, plus the inbox and
 * agreement pages of the outside port. Registration needs requestSmsCode first: it stores a code
 * under the phone in m_smsCodes and delivers it to m_inbox, and registerAccount then checks the
 * formats and that code and creates the account. Recovery needs a picture from imageCode first,
 * which keeps its code in m_imageCodes under a session cookie. recoverPasswords takes that code
 * once, sets two random passwords and messages them to the registered phone, at most once per
 * RecoveryIntervalSeconds for each account. All time limits use now(), which setClock can replace.
 */
#include "scripts/AccountRecoveryScripts.h"

#include "http/RequestLog.h"
#include "pictures/ImageCodePainter.h"
#include "scripts/ScriptRegistry.h"
#include "stores/DemoDatabase.h"

#include "session/core/CredentialRules.h"

#include <QRandomGenerator>

namespace {

const QString Digits = QStringLiteral("0123456789");
// Leaves out l, o, 0 and 1, so a recovered password read from a text message has no look-alike
// characters.
const QString LowerLettersAndDigits = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
// 16 random bytes give a 32-character lower-case hex session value, the exact shape isSessionValue
// accepts.
constexpr int SessionBytes = 16;
constexpr int RecoveredPasswordLength = 8;

bool acceptable(CredentialRules::Verdict verdict)
{
    return verdict == CredentialRules::Verdict::Acceptable;
}

// Accepts only what newSessionValue produces: 32 characters, each 0-9 or a-f. Upper-case hex is
// refused.
bool isSessionValue(const QString& value)
{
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
    // fillRange writes SessionBytes / 4 = 4 words of 32 bits, which overwrite all 16 bytes. That
    // is why the buffer may start uninitialised, and why SessionBytes must be a multiple of 4.
    QByteArray bytes(SessionBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          SessionBytes / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString agreementHtml()
{
    // Served through HttpResponse::gbkText, so the page is encoded to match the charset its meta
    // tag declares.
    return QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\"><title>Vardelo 注册协议</title>"
        "<style>body{font-family:sans-serif;margin:32px "
        "auto;max-width:720px;color:#333;line-height:1.7}"
        "</style></head><body>\n"
        "<h2>Vardelo 用户注册协议（演示）</h2>\n"
        "<p>本页面由演示服务提供，仅用于在本机试用 Vardelo 客户端。</p>\n"
        "<ol>\n"
        "<li>注册时请如实填写姓名和手机号。姓名须与提现银行卡的持卡人一致，否则无法提现。</li>\n"
        "<li>账号由4-16位数字或小写字母组成；登录密码4-20位，支付密码6-20位，两者不能相同。</li>\n"
        "<li>"
        "请妥善保管登录密码和支付密码，不要告诉他人。密码找回时，新密码以短信发送至注册手机号。</"
        "li>\n"
        "<li>演示服务不发送真实短信，也不处理真实资金；演示数据可随时被重置。</li>\n"
        "</ol>\n</body></html>\n");
}

} // namespace

AccountRecoveryScripts::AccountRecoveryScripts(DemoDatabase* database)
    : m_database(database), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void AccountRecoveryScripts::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void AccountRecoveryScripts::registerInto(ScriptRegistry& registry)
{
    // Each lambda captures this, so this object must outlive the registry entries it adds.
    registry.add({.name = QStringLiteral("zcyzm.php"),
                  .fields = 1,
                  .run = [this](const ScriptCall& c) { return requestSmsCode(c); }});
    registry.add({.name = QStringLiteral("zhuce.php"),
                  .fields = 6,
                  .run = [this](const ScriptCall& c) { return registerAccount(c); }});
    // Added as a page rather than a script, because it answers raw picture bytes and a cookie
    // instead of a ScriptOutcome.
    registry.addPage(QStringLiteral("zhyzm.php"),
                     [this](const HttpRequest& r) { return imageCode(r); });
    registry.add({.name = QStringLiteral("zhmm.php"),
                  .fields = 3,
                  .run = [this](const ScriptCall& c) { return recoverPasswords(c); }});
    // The new login password must differ from the pay password: it is compared with it.
    registry.add({.name = QStringLiteral("xgmm.php"),
                  .fields = 3,
                  .signedIn = true,
                  .payPasswordField = 2,
                  .payPasswordChecked = false,
                  .run = [this](const ScriptCall& c) { return changeLoginPassword(c); }});
    // Unlike xgmm.php, this entry leaves payPasswordChecked at its default.
    registry.add({.name = QStringLiteral("xgzfmm.php"),
                  .fields = 4,
                  .signedIn = true,
                  .payPasswordField = 2,
                  .run = [this](const ScriptCall& c) { return changePayPassword(c); }});
}

bool AccountRecoveryScripts::reachable(const QString& phone)
{
    // The size check comes first, so at(0) and at(1) are never read on a short string. Together
    // with the digit loop, the second digit must be 3 to 9. For example, "13800000000" passes and
    // "12800000000" fails.
    if (phone.size() != CredentialRules::PhoneLength || phone.at(0) != u'1' || phone.at(1) < u'3')
        return false;
    for (const QChar c : phone) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString AccountRecoveryScripts::cookieValue(const HttpRequest& request, const QByteArray& name)
{
    for (const auto& header : request.headers) {
        // Header names are matched case-insensitively, and every Cookie header is scanned. The
        // cookie name is matched case-sensitively, and the first matching pair wins.
        if (header.first.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& item : header.second.split(';')) {
            const QByteArray pair = item.trimmed();
            const qsizetype equals = pair.indexOf('=');
            // equals > 0 skips items without '=' and items with an empty name. The value is
            // returned as Latin-1 text, not URL-decoded.
            if (equals > 0 && pair.left(equals) == name)
                return QString::fromLatin1(pair.mid(equals + 1));
        }
    }
    return {};
}

QString AccountRecoveryScripts::randomText(const QString& alphabet, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return text;
}

// Fields: phone.
ScriptOutcome AccountRecoveryScripts::requestSmsCode(const ScriptCall& call)
{
    const QString phone = call.name();
    const QDateTime time = now();
    // Expires with the longer of the two limits, max(180, 600) = 600 s. An entry therefore stays
    // until its resend window and its lifetime have both passed.
    m_smsCodes.expire(time, qMax(SmsResendSeconds, SmsCodeLifetimeSeconds));
    if (!reachable(phone))
        return {QStringLiteral("发送失败"), phone, QStringLiteral("发送失败 (号码无法送达)")};
    const auto* pending = m_smsCodes.find(phone);
    // Within 180 s of the last code for this phone, no new code is drawn. The stored one stays
    // valid.
    if (pending && pending->storedAt.secsTo(time) < SmsResendSeconds)
        return {QStringLiteral("3分钟内只能发送一次验证码"), phone, {}};

    const QString code = randomText(Digits, CredentialRules::SmsCodeLength);
    // Replaces any earlier code for the phone and resets its wrong tries to 0. The peer address
    // counts toward the per-address limit of the store.
    m_smsCodes.put(phone, call.request.peer, {code, 0}, time);
    m_inbox.deliver(
        phone,
        QStringLiteral("【Vardelo】您的注册验证码为%1，%2分钟内有效。如非本人操作，请忽略本短信。")
            .arg(code)
            .arg(SmsCodeLifetimeSeconds / 60),
        time);
    return {QStringLiteral("发送成功"), phone, QStringLiteral("发送成功 验证码 %1").arg(code)};
}

// Fields: account, login password, pay password, name, phone, SMS code.
ScriptOutcome AccountRecoveryScripts::registerAccount(const ScriptCall& call)
{
    const QString name = call.name();
    const QString& loginPassword = call.fields.at(1);
    const QString& payPassword = call.fields.at(2);
    const QString realName = call.fields.at(3).trimmed();
    const QString& phone = call.fields.at(4);
    const QString& code = call.fields.at(5);

    // The client checks all this too; the service does not rely on it.
    if (!acceptable(CredentialRules::account(name)))
        return {QStringLiteral("账号格式不正确"), name, {}};
    if (!acceptable(CredentialRules::loginPassword(loginPassword)))
        return {QStringLiteral("登录密码格式不正确"), name, {}};
    // The login format is checked before this, and the pay format after. If the two are equal and
    // the login password is valid, the reply is the "cannot be the same" one, whatever the pay
    // password format rules say.
    if (payPassword == loginPassword)
        return {QStringLiteral("登录密码与支付密码不能相同"), name, {}};
    if (!acceptable(CredentialRules::payPassword(payPassword)))
        return {QStringLiteral("支付密码格式不正确"), name, {}};
    // The name is trimmed first, so an all-space name counts as empty. Its length is counted in
    // GBK bytes against the limit of 30.
    if (realName.isEmpty() || CredentialRules::byteLength(realName) > RealNameMaxLength)
        return {QStringLiteral("姓名格式不正确"), name, {}};

    const QDateTime time = now();
    // A mutable pointer into the store, so the wrong-try count below updates the kept entry.
    auto* pending = m_smsCodes.find(phone);
    if (!pending)
        return {QStringLiteral("验证码不正确"), name, QStringLiteral("验证码不正确 (未发送)")};
    // Expiry runs only in requestSmsCode, so the code can be older than its lifetime here. The age
    // is checked again: 600 s or more means expired.
    if (pending->storedAt.secsTo(time) >= SmsCodeLifetimeSeconds) {
        m_smsCodes.remove(phone);
        return {QStringLiteral("验证码不正确"), name, QStringLiteral("验证码不正确 (已过期)")};
    }
    if (pending->value.code != code) {
        // The fifth wrong try raises the count to 5, and the code is dropped. find() then returns
        // nothing, so requestSmsCode can issue a new code at once.
        if (++pending->value.wrongTries >= SmsCodeAttempts)
            m_smsCodes.remove(phone);
        return {QStringLiteral("验证码不正确"), name, {}};
    }
    // The code stays valid while the name is taken, so that another name can be tried.
    if (m_database->account(name))
        return {QStringLiteral("存在"), name, {}};

    AccountRecord account;
    account.name = name;
    account.level = newAccountLevel();
    account.realName = realName;
    account.phone = phone;
    account.withdrawalDue = QString();
    account.taskCount = QStringLiteral("0");
    account.pcShopUrl = account.wapShopUrl = account.androidAppUrl = account.iosAppUrl =
        QStringLiteral("无");
    account.signInAmount = QStringLiteral("0.00");
    account.registeredOn = time.date().toString(QStringLiteral("yyyy-MM-dd"));
    account.signInStatAmount = QStringLiteral("0");
    account.signInStatNote = QStringLiteral("无");
    account.contactName = QStringLiteral("客服小美");
    account.contact = QStringLiteral("QQ 800012345");
    // If the add fails, a second lookup tells apart a name taken in the meantime and a store
    // failure. In both cases the SMS code is kept.
    if (!m_database->addAccount(account, loginPassword, payPassword)) {
        if (m_database->account(name))
            return {QStringLiteral("存在"), name, {}};
        return {QStringLiteral("注册失败,请稍后重试"), name, {}};
    }
    // The code is removed only after a successful add, so one code cannot create two accounts.
    m_smsCodes.remove(phone);
    return {QStringLiteral("注册成功"), name, {}};
}

HttpResponse AccountRecoveryScripts::imageCode(const HttpRequest& request)
{
    const QDateTime time = now();
    m_imageCodes.expire(time, ImageCodeLifetimeSeconds);
    QString session = cookieValue(request, cookieName());
    // A cookie is reused only when it is well-formed and still held; anything else gets a fresh
    // value. A client therefore cannot bring in a session value of its own.
    if (!isSessionValue(session) || !m_imageCodes.find(session))
        session = newSessionValue();
    // Drawn from the painter's alphabet, so every character has a glyph to draw.
    const QString code = randomText(ImageCodePainter::alphabet(), CredentialRules::ImageCodeLength);
    // A known session keeps its owner's count; it is stored anew as the newest entry.
    m_imageCodes.put(session, request.peer, code, time);

    HttpResponse response = HttpResponse::bytes(
        ImageCodePainter::png(code, QRandomGenerator::system()->generate()), "image/png");
    response.headers.append(qMakePair(
        QByteArray("Set-Cookie"), cookieName() + "=" + session.toLatin1() + "; Path=/; HttpOnly"));
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    RequestLog::write(QStringLiteral("service"), QStringLiteral("zhyzm.php"), {},
                      QStringLiteral("picture"));
    return response;
}

QString AccountRecoveryScripts::imageCodeFor(const QString& session) const
{
    // Checks only that the session is held, not its age. takeImageCode is the one that enforces
    // the lifetime.
    const auto* kept = m_imageCodes.find(session);
    return kept ? kept->value : QString();
}

QString AccountRecoveryScripts::takeImageCode(const QString& session)
{
    const auto* kept = m_imageCodes.find(session);
    if (!kept)
        return {};
    // An expired code reads as empty. The entry is removed either way, so each code serves one
    // attempt.
    const QString code =
        kept->storedAt.secsTo(now()) < ImageCodeLifetimeSeconds ? kept->value : QString();
    m_imageCodes.remove(session);
    return code;
}

// Fields: account, phone, image code; the image-code cookie travels with the request.
ScriptOutcome AccountRecoveryScripts::recoverPasswords(const ScriptCall& call)
{
    const QString name = call.name();
    const QString& phone = call.fields.at(1);
    const QString& code = call.fields.at(2);

    // The code is taken before any other check, so a wrong guess or a wrong phone also uses it up.
    // An empty expected value (no cookie, unknown session or expired code) is always refused, even
    // against an empty answer.
    const QString expected = takeImageCode(cookieValue(call.request, cookieName()));
    // Compared case-insensitively; the painter upper-cases each character before drawing it.
    if (expected.isEmpty() || code.compare(expected, Qt::CaseInsensitive) != 0)
        return {QStringLiteral("验证码不正确"), name, {}};
    const auto account = m_database->account(name);
    // An unknown account and a wrong phone get the same reply.
    if (!account || account->phone != phone)
        return {QStringLiteral("失败"), name, {}};
    const QDateTime time = now();
    const auto last = m_recoveredAt.constFind(name);
    // The interval is recorded only after a successful save below, so refused or failed attempts
    // do not start it.
    if (last != m_recoveredAt.constEnd() && last->secsTo(time) < RecoveryIntervalSeconds)
        return {QStringLiteral("一个小时内只能找回一次"), name, {}};
    if (!reachable(account->phone))
        return {QStringLiteral("发送不成功"), name, {}};

    // The old passwords are known to nobody (only their hashes are kept): both are set
    // anew and the new ones go to the registered phone.
    const QString loginPassword = randomText(LowerLettersAndDigits, RecoveredPasswordLength);
    QString payPassword;
    // Redraws until the two differ, because a login password may not equal the pay password. A
    // clash has a chance of 1 in 32^8.
    do {
        payPassword = randomText(LowerLettersAndDigits, RecoveredPasswordLength);
    } while (payPassword == loginPassword);
    // On failure nothing is recorded or sent, and the old passwords stay in force.
    if (!m_database->setPasswords(name, loginPassword, payPassword))
        return {QStringLiteral("发送不成功"), name, QStringLiteral("发送不成功 (未能保存)")};
    m_recoveredAt.insert(name, time);
    m_inbox.deliver(
        account->phone,
        QStringLiteral("【Vardelo】您的账户%1的密码已重置。新登录密码：%2，新支付密码：%3。"
                       "请登录后尽快修改密码，并删除本短信。")
            .arg(name, loginPassword, payPassword),
        time);
    return {QStringLiteral("成功"), name, QStringLiteral("成功 (新密码已发至演示短信收件箱)")};
}

// Fields: account, current login password, new login password.
ScriptOutcome AccountRecoveryScripts::changeLoginPassword(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString& current = call.fields.at(1);
    const QString& replacement = call.fields.at(2);
    // Checks run in order: the new password's format, then that it differs from the current one
    // given, then that it does not match the stored pay password. Only then is it saved.
    if (!acceptable(CredentialRules::loginPassword(replacement)))
        return {QStringLiteral("新密码格式不正确"), name, {}};
    if (replacement == current)
        return {QStringLiteral("新密码不能与原密码相同"), name, {}};
    // The candidate login password is checked against the stored pay password hash. A match
    // refuses it, keeping the two passwords distinct.
    if (m_database->checkPayPassword(name, replacement))
        return {QStringLiteral("登录密码与支付密码不能相同"), name, {}};
    if (!m_database->setLoginPassword(name, replacement))
        return {QStringLiteral("修改失败,请稍后重试"), name, {}};
    return {QStringLiteral("成功"), name, {}};
}

// Fields: account, login password, current pay password, new pay password.
ScriptOutcome AccountRecoveryScripts::changePayPassword(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString& loginPassword = call.fields.at(1);
    const QString& current = call.fields.at(2);
    const QString& replacement = call.fields.at(3);
    if (!acceptable(CredentialRules::payPassword(replacement)))
        return {QStringLiteral("新支付密码格式不正确"), name, {}};
    // Compared with the login password as sent in the request. This method itself does not compare
    // it with the stored one.
    if (replacement == loginPassword)
        return {QStringLiteral("支付密码不能与登录密码相同"), name, {}};
    if (replacement == current)
        return {QStringLiteral("新密码不能与原密码相同"), name, {}};
    if (!m_database->setPayPassword(name, replacement))
        return {QStringLiteral("修改失败,请稍后重试"), name, {}};
    return {QStringLiteral("成功"), name, {}};
}

std::optional<HttpResponse> AccountRecoveryScripts::outsidePage(const HttpRequest& request) const
{
    const bool inbox = request.path == DemoSmsInbox::pagePath();
    const bool agreement = request.path == agreementPath();
    // Any other method on these two paths also yields nullopt, the same as an unknown path.
    if ((!inbox && !agreement) || request.method != "GET")
        return std::nullopt;
    RequestLog::write(QStringLiteral("outside"), request.path, {}, QStringLiteral("200"));
    if (inbox)
        return m_inbox.page(request);
    return HttpResponse::gbkText(agreementHtml());
}

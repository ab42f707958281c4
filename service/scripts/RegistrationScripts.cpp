/*
 * Registers accounts in two calls. requestSmsCode draws a numeric code per phone, keeps it with
 * its send time in an ExpiringStore keyed by phone, and delivers it to the demo SMS inbox.
 * registerAccount first checks the account fields, then the code's age, value and wrong-try count,
 * and only then adds the account to the database. A code is dropped on success, when found
 * expired, or after too many wrong tries. outsidePage serves the inbox page and a fixed agreement
 * page; all times come from the settable clock.
 */
#include "scripts/RegistrationScripts.h"

#include "http/RequestLog.h"
#include "outside/DemoSmsInbox.h"
#include "scripts/RandomText.h"
#include "scripts/ScriptRegistry.h"
#include "stores/DemoDatabase.h"

#include "session/core/CredentialRules.h"

namespace {

const QString Digits = QStringLiteral("0123456789");

bool acceptable(CredentialRules::Verdict verdict)
{
    return verdict == CredentialRules::Verdict::Acceptable;
}

// The page declares a GBK charset and is sent through gbkText.
QString agreementHtml()
{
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

RegistrationScripts::RegistrationScripts(DemoDatabase* database, DemoSmsInbox* inbox)
    : m_database(database), m_inbox(inbox), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void RegistrationScripts::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RegistrationScripts::registerInto(ScriptRegistry& registry)
{
    // zcyzm.php takes the phone as its single field and zhuce.php takes 6; neither requires login.
    registry.add({.name = QStringLiteral("zcyzm.php"),
                  .fields = 1,
                  .run = [this](const ScriptCall& c) { return requestSmsCode(c); }});
    registry.add({.name = QStringLiteral("zhuce.php"),
                  .fields = 6,
                  .run = [this](const ScriptCall& c) { return registerAccount(c); }});
}

// Fields: phone.
ScriptOutcome RegistrationScripts::requestSmsCode(const ScriptCall& call)
{
    const QString phone = call.name();
    const QDateTime time = now();
    // Expiry uses the larger of the two limits, 600 seconds, so a code stays until both its resend
    // wait and its lifetime are over.
    m_smsCodes.expire(time, qMax(SmsResendSeconds, SmsCodeLifetimeSeconds));
    // An unreachable phone is refused before anything is stored, so it never starts a resend wait.
    if (!DemoSmsInbox::reachable(phone))
        return {QStringLiteral("发送失败"), phone, QStringLiteral("发送失败 (号码无法送达)")};
    const auto* pending = m_smsCodes.find(phone);
    // With a code sent at 12:00:00, a request at 12:02:59 is refused (179 < 180). At 12:03:00 a
    // new code replaces the old one, with its wrong tries back at 0.
    if (pending && pending->storedAt.secsTo(time) < SmsResendSeconds)
        return {QStringLiteral("3分钟内只能发送一次验证码"), phone, {}};

    const QString code = RandomText::draw(Digits, CredentialRules::SmsCodeLength);
    m_smsCodes.put(phone, call.request.peer, {code, 0}, time);
    m_inbox->deliver(
        phone,
        QStringLiteral("【Vardelo】您的注册验证码为%1，%2分钟内有效。如非本人操作，请忽略本短信。")
            .arg(code)
            .arg(SmsCodeLifetimeSeconds / 60),
        time);
    // The log note carries the code itself.
    return {QStringLiteral("发送成功"), phone, QStringLiteral("发送成功 验证码 %1").arg(code)};
}

// Fields: account, login password, pay password, name, phone, SMS code.
ScriptOutcome RegistrationScripts::registerAccount(const ScriptCall& call)
{
    const QString name = call.name();
    const QString& loginPassword = call.fields.at(1);
    const QString& payPassword = call.fields.at(2);
    // Only the real name is trimmed; the other fields are checked as sent.
    const QString realName = call.fields.at(3).trimmed();
    const QString& phone = call.fields.at(4);
    const QString& code = call.fields.at(5);

    // The client checks all this too; the service does not rely on it.
    if (!acceptable(CredentialRules::account(name)))
        return {QStringLiteral("账号格式不正确"), name, {}};
    if (!acceptable(CredentialRules::loginPassword(loginPassword)))
        return {QStringLiteral("登录密码格式不正确"), name, {}};
    // Equality is checked before the pay password's format, so two identical passwords get this
    // reply even if the pay password is also malformed.
    if (payPassword == loginPassword)
        return {QStringLiteral("登录密码与支付密码不能相同"), name, {}};
    if (!acceptable(CredentialRules::payPassword(payPassword)))
        return {QStringLiteral("支付密码格式不正确"), name, {}};
    // A name that is empty after trimming, or longer than RealNameMaxLength by byteLength, is
    // refused.
    if (realName.isEmpty() || CredentialRules::byteLength(realName) > RealNameMaxLength)
        return {QStringLiteral("姓名格式不正确"), name, {}};

    const QDateTime time = now();
    auto* pending = m_smsCodes.find(phone);
    if (!pending)
        return {QStringLiteral("验证码不正确"), name, QStringLiteral("验证码不正确 (未发送)")};
    // Age is checked again here, because the store only expires codes when requestSmsCode runs.
    if (pending->storedAt.secsTo(time) >= SmsCodeLifetimeSeconds) {
        m_smsCodes.remove(phone);
        return {QStringLiteral("验证码不正确"), name, QStringLiteral("验证码不正确 (已过期)")};
    }
    if (pending->value.code != code) {
        // With SmsCodeAttempts at 5, the fifth wrong code drops it. A later try finds no code and
        // is logged as not sent.
        if (++pending->value.wrongTries >= SmsCodeAttempts)
            m_smsCodes.remove(phone);
        return {QStringLiteral("验证码不正确"), name, {}};
    }
    // The code stays valid while the name is taken, so that another name can be tried.
    if (m_database->account(name))
        return {QStringLiteral("存在"), name, {}};

    // A new account starts at the fixed level with empty or placeholder values and the
    // registration date from the clock.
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
    // The insert can still fail for a name added since the earlier check, so the check is repeated
    // to tell a taken name from any other failure.
    if (!m_database->addAccount(account, loginPassword, payPassword)) {
        if (m_database->account(name))
            return {QStringLiteral("存在"), name, {}};
        return {QStringLiteral("注册失败,请稍后重试"), name, {}};
    }
    // The code is removed only once the account is stored.
    m_smsCodes.remove(phone);
    return {QStringLiteral("注册成功"), name, {}};
}

std::optional<HttpResponse> RegistrationScripts::outsidePage(const HttpRequest& request) const
{
    const bool inbox = request.path == DemoSmsInbox::pagePath();
    const bool agreement = request.path == agreementPath();
    // Only GET on the two known paths is answered; anything else returns nullopt for the caller to
    // handle.
    if ((!inbox && !agreement) || request.method != "GET")
        return std::nullopt;
    RequestLog::write(QStringLiteral("outside"), request.path, {}, QStringLiteral("200"));
    if (inbox)
        return m_inbox->page(request);
    return HttpResponse::gbkText(agreementHtml());
}

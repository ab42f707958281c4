// Registration, password recovery and password change on the demo service, started
// in-process on free loopback ports and spoken to with the client's own transport.

#include "DemoServer.h"
#include "data/DemoSeed.h"
#include "http/RequestLog.h"
#include "pictures/ImageCodePainter.h"
#include "scripts/RecoveryScripts.h"
#include "scripts/RegistrationScripts.h"
#include "stores/DemoDatabase.h"

#include "protocol/GbkText.h"
#include "protocol/HostCookieJar.h"
#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {

// Login and Pay are the seeded passwords. demo2 authenticates with Login before recovery, and the
// password-change rows use both as demo3's current values, which a rejected change must leave in
// place.
const QString Login = DemoSeed::loginPassword();
const QString Pay = DemoSeed::payPassword();

} // namespace

// Each test function gets a fresh copy of the seeded database, a server on free loopback ports and
// a new client from init(), and cleanup() tears them down. Both script clocks read m_now, so tests
// move time forward by assigning to it instead of waiting.
class TestAccountService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void smsCode();
    void keptSmsCodesAreCapped_data();
    void keptSmsCodesAreCapped();
    void keptImageCodesAreCapped();
    void registration_data();
    void registration();
    void registrationCodeRules();
    void registeredAccountSignsIn();
    void imageCodePicture();
    void recovery();
    void recoveryCodeNeedsItsCookie();
    void changeLoginPassword_data();
    void changeLoginPassword();
    void changePayPassword_data();
    void changePayPassword();
    void outsidePages();

private:
    // Runs a service script through the ServiceClient and blocks until it finishes. Only the reply
    // text is kept.
    QString call(const QString& script, const QStringList& fields);
    // Goes through the same transport as call(), so a cookie set by a picture request is sent with
    // later script calls.
    HttpResult get(const QString& url);
    // Sends a code to the phone and reads it from the inbox.
    QString sendCode(const QString& phone);
    // Fetches a picture and finds the session cookie it left in the jar. The code is then read
    // from the server's side for that session instead of from the image, and is empty when no such
    // cookie is present.
    QString fetchImageCode();
    QString serviceUrl() const;
    QString outsideOrigin() const;

    // Holds the database seeded once in initTestCase(). It lives for the whole class so init() can
    // copy it for every test.
    QTemporaryDir m_seeded;
    // These are owned through unique_ptr so cleanup() can release them in order: the server before
    // the database it was given, and the database before the folder holding its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DemoDatabase> m_database;
    std::unique_ptr<DemoServer> m_server;
    // Parented to this, but deleted explicitly in cleanup(). Each test therefore starts with an
    // empty cookie jar.
    HttpTransport* m_transport = nullptr;
    ServiceClient* m_client = nullptr;
    // The one time that both the registration and recovery clocks return. Tests advance it with
    // addSecs().
    QDateTime m_now;
};

QString TestAccountService::serviceUrl() const
{
    // The service URL ends in a slash so script names such as "zcyzm.php" are appended directly.
    // outsideOrigin() has no slash because its paths begin with one.
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->servicePort());
}

QString TestAccountService::outsideOrigin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->outsidePort());
}

void TestAccountService::initTestCase()
{
    // Logging is switched off before any server is created and stays off for the class.
    RequestLog::setEnabled(false);
    QVERIFY(m_seeded.isValid());
    // A local database used only to create the seeded file. Only the file it leaves in m_seeded is
    // kept once this scope ends.
    DemoDatabase seeded;
    QVERIFY2(DemoSeed::open(seeded, m_seeded.filePath(QStringLiteral("demo.sqlite"))),
             qPrintable(seeded.errorString()));
}

void TestAccountService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every test starts from a copy of the freshly seeded data (seeding takes a while).
    const QString path = m_dir->filePath(QStringLiteral("demo.sqlite"));
    QVERIFY(QFile::copy(m_seeded.filePath(QStringLiteral("demo.sqlite")), path));
    // QFile::copy carries over the source's permissions, so the copy is set owner-readable and
    // -writable before it is opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_database = std::make_unique<DemoDatabase>();
    QVERIFY2(DemoSeed::open(*m_database, path), qPrintable(m_database->errorString()));
    m_server = std::make_unique<DemoServer>(m_database.get());
    // Every port argument is 0, so the system picks free ports. The tests read the chosen ones
    // back through servicePort() and outsidePort().
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0),
             qPrintable(m_server->errorString()));
    // A fixed starting time keeps expiry and resend checks repeatable. The registration date
    // checked in registeredAccountSignsIn() comes from this value.
    m_now = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    // The lambdas capture this, so later changes to m_now reach both clocks at once.
    m_server->registration().setClock([this] { return m_now; });
    m_server->recovery().setClock([this] { return m_now; });
    m_transport = new HttpTransport(this);
    m_client = new ServiceClient(m_transport, serviceUrl(), this);
}

void TestAccountService::cleanup()
{
    // The client is deleted before the transport it was built on. The server goes before the
    // database, and the database before the temporary folder.
    delete m_client;
    delete m_transport;
    m_server.reset();
    m_database.reset();
    m_dir.reset();
}

QString TestAccountService::call(const QString& script, const QStringList& fields)
{
    // QCoro::waitFor runs an event loop until the task completes, which lets the in-process server
    // answer on the same thread.
    return QCoro::waitFor(m_client->call(script, fields)).text;
}

HttpResult TestAccountService::get(const QString& url)
{
    return QCoro::waitFor(m_transport->request(url, QString()));
}

QString TestAccountService::sendCode(const QString& phone)
{
    // Any refusal, such as a second request within three minutes, yields an empty string. Callers
    // check the size or emptiness instead of the reply.
    if (call(QStringLiteral("zcyzm.php"), {phone}) != QStringLiteral("发送成功"))
        return {};
    const auto messages = m_server->smsInbox().messages(phone);
    if (messages.isEmpty())
        return {};
    // captured(1) is empty when the first inbox message has no six-digit code after the marker.
    return QRegularExpression(QStringLiteral("验证码为(\\d{6})"))
        .match(messages.first().text)
        .captured(1);
}

QString TestAccountService::fetchImageCode()
{
    get(serviceUrl() + QStringLiteral("zhyzm.php"));
    const auto cookies = m_transport->cookieJar()->cookies();
    for (const QNetworkCookie& cookie : cookies) {
        // The session id is the value of the recovery cookie, read as Latin-1, and it is what
        // imageCodeFor() is keyed by.
        if (cookie.name() == RecoveryScripts::cookieName())
            return m_server->recovery().imageCodeFor(QString::fromLatin1(cookie.value()));
    }
    return {};
}

void TestAccountService::smsCode()
{
    const QString phone = QStringLiteral("13911112222");
    const QString code = sendCode(phone);
    QCOMPARE(code.size(), 6);
    // One code per phone per three minutes; another phone is not held up.
    QCOMPARE(call(QStringLiteral("zcyzm.php"), {phone}),
             QStringLiteral("3分钟内只能发送一次验证码"));
    // 179 seconds after the first send the phone is still held. One more second, at 180 in total,
    // lets the resend at the next send through.
    m_now = m_now.addSecs(179);
    QCOMPARE(call(QStringLiteral("zcyzm.php"), {phone}),
             QStringLiteral("3分钟内只能发送一次验证码"));
    // A different phone is not held by the first phone's window.
    QCOMPARE(call(QStringLiteral("zcyzm.php"), {QStringLiteral("13911113333")}),
             QStringLiteral("发送成功"));
    m_now = m_now.addSecs(1);
    const QString second = sendCode(phone);
    QCOMPARE(second.size(), 6);
    // Both sends remain in the inbox, so the phone has two messages.
    QCOMPARE(m_server->smsInbox().messages(phone).size(), 2);

    // Each of these sends exactly one field, so the malformed number itself gets the failure
    // reply, not the field-count reply.
    for (const QString& unreachable : {QStringLiteral("12345678901"), QStringLiteral("1391111222"),
                                       QStringLiteral("1391111222x"), QString()})
        QCOMPARE(call(QStringLiteral("zcyzm.php"), {unreachable}), QStringLiteral("发送失败"));
    // Two fields instead of one are rejected before the number is looked at.
    QCOMPARE(call(QStringLiteral("zcyzm.php"), {phone, phone}), QStringLiteral("请求字段数量不符"));
}

void TestAccountService::keptSmsCodesAreCapped_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("cap");
    // With one peer address the per-address limit is what binds. With 500 addresses the overall
    // limit SmsCodesKept binds instead.
    QTest::newRow("one address") << 1 << RegistrationScripts::SmsCodesPerAddress;
    QTest::newRow("many addresses") << 500 << RegistrationScripts::SmsCodesKept;
}

void TestAccountService::keptSmsCodesAreCapped()
{
    // 20,000 distinct phones within a code's lifetime: the oldest codes make room.
    QFETCH(int, addresses);
    QFETCH(int, cap);
    constexpr int Phones = 20000;
    RegistrationScripts& scripts = m_server->registration();
    HttpRequest request;
    // Calls requestSmsCode() directly, bypassing HTTP, so the peer address can be set for every
    // request.
    auto ask = [&](const QString& phone) {
        const QStringList fields{phone};
        return scripts.requestSmsCode(ScriptCall{fields, request, nullptr, {}}).reply;
    };
    QString last;
    for (int i = 0; i < Phones; ++i) {
        request.peer =
            QStringLiteral("10.0.%1.%2").arg(i % addresses / 256).arg(i % addresses % 256);
        // The phone is i padded to eight digits, so i = 42 gives 13500000042, and all 20,000
        // phones differ.
        last = QStringLiteral("135%1").arg(i, 8, 10, QLatin1Char('0'));
        QCOMPARE(ask(last), QStringLiteral("发送成功"));
        QVERIFY(scripts.smsCodesKept() <= cap);
        // One second passes per 50 requests, which is 400 seconds over the whole loop.
        if (i % 50 == 0)
            m_now = m_now.addSecs(1);
    }
    // The count stays within the cap on every step and ends exactly at it.
    QCOMPARE(scripts.smsCodesKept(), cap);
    // The newest code is among those kept: it still holds a phone for three minutes.
    QCOMPARE(ask(last), QStringLiteral("3分钟内只能发送一次验证码"));
    // Once their lifetime is over they go.
    m_now = m_now.addSecs(RegistrationScripts::SmsCodeLifetimeSeconds);
    // After a full lifetime every earlier code has expired, so only this new code is counted.
    QCOMPARE(ask(QStringLiteral("13900000001")), QStringLiteral("发送成功"));
    QCOMPARE(scripts.smsCodesKept(), 1);
}

void TestAccountService::keptImageCodesAreCapped()
{
    // Pictures fetched without the cookie from one address: each opens a session, and the
    // address keeps only its newest ones.
    RecoveryScripts& scripts = m_server->recovery();
    HttpRequest request;
    request.method = "GET";
    request.peer = QStringLiteral("10.0.0.1");
    // Twenty more pictures than one address may keep sessions for.
    const int asked = RecoveryScripts::ImageCodeSessionsPerAddress + 20;
    QByteArray last;
    for (int i = 0; i < asked; ++i) {
        const HttpResponse picture = scripts.imageCode(request);
        // No cookie is sent with these requests, so every picture opens a session and answers with
        // Set-Cookie as its first header.
        QCOMPARE(picture.headers.first().first, QByteArray("Set-Cookie"));
        last = picture.headers.first().second;
    }
    QCOMPARE(scripts.imageCodeSessions(), RecoveryScripts::ImageCodeSessionsPerAddress);
    // Skips the seven characters of "VDCODE=" and takes the 32 that follow as the session id.
    const QString session = QString::fromLatin1(last.mid(7, 32));
    // The newest session survives the cap.
    QVERIFY(!scripts.imageCodeFor(session).isEmpty());
}

void TestAccountService::registration_data()
{
    QTest::addColumn<QStringList>("fields"); // the code field "*" stands for the code sent
    QTest::addColumn<QString>("reply");

    const QString phone = QStringLiteral("13911112222");
    QTest::newRow("registered") << QStringList{"newuser1", "abcd", "abc123", "赵六", phone, "*"}
                                << "注册成功";
    QTest::newRow("name taken") << QStringList{"demo1", "abcd", "abc123", "赵六", phone, "*"}
                                << "存在";
    QTest::newRow("wrong code") << QStringList{"newuser1", "abcd", "abc123",
                                               "赵六",     phone,  "000000"}
                                << "验证码不正确";
    // The code was sent to 13911112222, so it does not work for this other phone.
    QTest::newRow("code of another phone")
        << QStringList{"newuser1", "abcd", "abc123", "赵六", "13911119999", "*"} << "验证码不正确";
    QTest::newRow("capital in the account")
        << QStringList{"NewUser1", "abcd", "abc123", "赵六", phone, "*"} << "账号格式不正确";
    QTest::newRow("17-character account")
        << QStringList{"abcdefghijklmnopq", "abcd", "abc123", "赵六", phone, "*"}
        << "账号格式不正确";
    QTest::newRow("3-character password")
        << QStringList{"newuser1", "abc", "abc123", "赵六", phone, "*"} << "登录密码格式不正确";
    QTest::newRow("pay equals login")
        << QStringList{"newuser1", "abc123", "abc123", "赵六", phone, "*"}
        << "登录密码与支付密码不能相同";
    QTest::newRow("5-character pay password")
        << QStringList{"newuser1", "abcd", "abc12", "赵六", phone, "*"} << "支付密码格式不正确";
    QTest::newRow("blank name") << QStringList{"newuser1", "abcd", "abc123", "  ", phone, "*"}
                                << "姓名格式不正确";
    // With only five fields the size check in registration() skips the "*" replacement, and the
    // request fails on its field count.
    QTest::newRow("five fields") << QStringList{"newuser1", "abcd", "abc123", "赵六", phone}
                                 << "请求字段数量不符";
}

void TestAccountService::registration()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, reply);
    // init() gives every row a fresh server, so this send is never blocked by the three-minute
    // limit.
    const QString code = sendCode(QStringLiteral("13911112222"));
    QVERIFY(!code.isEmpty());
    if (fields.size() == 6 && fields.at(5) == QLatin1String("*"))
        fields[5] = code;
    QCOMPARE(call(QStringLiteral("zhuce.php"), fields), reply);
    // Only the success row may create newuser1. The "name taken" row uses demo1 and must leave
    // newuser1 absent.
    QCOMPARE(bool(m_database->account(QStringLiteral("newuser1"))),
             reply == QStringLiteral("注册成功"));
}

void TestAccountService::registrationCodeRules()
{
    const QString phone = QStringLiteral("13911112222");
    auto registerWith = [&](const QString& name, const QString& code) {
        return call(QStringLiteral("zhuce.php"),
                    {name, QStringLiteral("abcd"), QStringLiteral("abc123"), QStringLiteral("赵六"),
                     phone, code});
    };
    // No code has been sent to the phone yet, so any code is wrong.
    QCOMPARE(registerWith(QStringLiteral("newuser1"), QStringLiteral("123456")),
             QStringLiteral("验证码不正确"));

    // A taken name keeps the code usable; success uses it up.
    QString code = sendCode(phone);
    QCOMPARE(registerWith(QStringLiteral("demo2"), code), QStringLiteral("存在"));
    QCOMPARE(registerWith(QStringLiteral("newuser1"), code), QStringLiteral("注册成功"));
    QCOMPARE(registerWith(QStringLiteral("newuser2"), code), QStringLiteral("验证码不正确"));

    // Five wrong tries drop the code.
    m_now = m_now.addSecs(RegistrationScripts::SmsResendSeconds);
    code = sendCode(phone);
    // The wrong guess is chosen so that it can never equal the real code.
    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < RegistrationScripts::SmsCodeAttempts; ++i)
        QCOMPARE(registerWith(QStringLiteral("newuser3"), wrong), QStringLiteral("验证码不正确"));
    // After SmsCodeAttempts wrong tries the right code no longer works either.
    QCOMPARE(registerWith(QStringLiteral("newuser3"), code), QStringLiteral("验证码不正确"));

    // A code expires.
    m_now = m_now.addSecs(RegistrationScripts::SmsResendSeconds);
    code = sendCode(phone);
    // Advancing by exactly the lifetime already makes the code invalid.
    m_now = m_now.addSecs(RegistrationScripts::SmsCodeLifetimeSeconds);
    QCOMPARE(registerWith(QStringLiteral("newuser4"), code), QStringLiteral("验证码不正确"));
}

void TestAccountService::registeredAccountSignsIn()
{
    const QString code = sendCode(QStringLiteral("13911112222"));
    QCOMPARE(call(QStringLiteral("zhuce.php"),
                  {QStringLiteral("newuser1"), QStringLiteral("abcd"), QStringLiteral("abc123"),
                   QStringLiteral("赵六"), QStringLiteral("13911112222"), code}),
             QStringLiteral("注册成功"));
    const auto account =
        m_database->authenticate(QStringLiteral("newuser1"), QStringLiteral("abcd"));
    QVERIFY(account);
    QCOMPARE(account->level, QStringLiteral("个人普通版"));
    QCOMPARE(account->realName, QStringLiteral("赵六"));
    QCOMPARE(account->phone, QStringLiteral("13911112222"));
    // The registration date is the date part of m_now.
    QCOMPARE(account->registeredOn, QStringLiteral("2026-12-13"));
    QVERIFY(m_database->checkPayPassword(QStringLiteral("newuser1"), QStringLiteral("abc123")));
    QVERIFY(!m_database->checkPayPassword(QStringLiteral("newuser1"), QStringLiteral("abcd")));
    const QString reply =
        call(QStringLiteral("denglu.php"), {QStringLiteral("newuser1"), QStringLiteral("abcd"),
                                            QStringLiteral("2.35"), QStringLiteral("PC")});
    // The reply fields are separated by "#<>#", with the account name and level following the
    // success word.
    QVERIFY(reply.startsWith(QStringLiteral("登录成功#<>#newuser1#<>#个人普通版")));
}

void TestAccountService::imageCodePicture()
{
    const HttpResult first = get(serviceUrl() + QStringLiteral("zhyzm.php"));
    QCOMPARE(first.status, 200);
    QVERIFY(
        first.responseHeaders.contains(QStringLiteral("Set-Cookie: VDCODE="), Qt::CaseInsensitive));
    QImage picture;
    QVERIFY(picture.loadFromData(first.body, "PNG"));
    // The picture decodes as PNG at the painter's fixed size.
    QCOMPARE(picture.size(), QSize(ImageCodePainter::Width, ImageCodePainter::Height));

    // The same client keeps its cookie; every picture draws a new code.
    const QString code = fetchImageCode();
    QCOMPARE(code.size(), 6);
    for (const QChar c : code)
        QVERIFY(ImageCodePainter::alphabet().contains(c));
    const auto cookies = m_transport->cookieJar()->cookies();
    // Fetching again reused the cookie instead of adding a second one.
    QCOMPARE(cookies.size(), 1);

    // A POST is not the way to get a picture.
    const HttpResult post =
        QCoro::waitFor(m_transport->request(serviceUrl() + QStringLiteral("zhyzm.php"),
                                            QStringLiteral("POST"), {}, {}, QStringLiteral("x")));
    // The picture script answers POST with status 405.
    QCOMPARE(post.status, 405);
}

void TestAccountService::recovery()
{
    const QString name = QStringLiteral("demo2");
    const QString phone = QStringLiteral("13987654321");
    auto recover = [&](const QString& account, const QString& number, const QString& code) {
        return call(QStringLiteral("zhmm.php"), {account, number, code});
    };

    QString code = fetchImageCode();
    // A wrong guess uses up the picture's code, so the real code is refused on the next line.
    QCOMPARE(recover(name, phone, QStringLiteral("222222")), QStringLiteral("验证码不正确"));
    // Each picture serves one attempt only.
    QCOMPARE(recover(name, phone, code), QStringLiteral("验证码不正确"));
    code = fetchImageCode();
    // A phone that does not belong to the account fails just as an unknown account does, and
    // neither changes any password.
    QCOMPARE(recover(name, QStringLiteral("13987654320"), code), QStringLiteral("失败"));
    code = fetchImageCode();
    QCOMPARE(recover(QStringLiteral("nobody"), phone, code), QStringLiteral("失败"));
    QVERIFY(m_database->authenticate(name, Login)); // nothing changed so far

    code = fetchImageCode();
    // The code is accepted in lower case. Success replaces both the login and the pay password.
    QCOMPARE(recover(name, phone, code.toLower()), QStringLiteral("成功"));
    QVERIFY(!m_database->authenticate(name, Login));
    QVERIFY(!m_database->checkPayPassword(name, Pay));
    const auto messages = m_server->smsInbox().messages(phone);
    QCOMPARE(messages.size(), 1);
    // The new passwords are read back from the text sent to the account's phone.
    const auto match =
        QRegularExpression(QStringLiteral("新登录密码：([0-9a-z]+)，新支付密码：([0-9a-z]+)。"))
            .match(messages.first().text);
    QVERIFY(match.hasMatch());
    QVERIFY(m_database->authenticate(name, match.captured(1)));
    QVERIFY(m_database->checkPayPassword(name, match.captured(2)));
    QVERIFY(!messages.first().text.contains(Login));

    code = fetchImageCode();
    // A second recovery within the interval is refused. After exactly RecoveryIntervalSeconds it
    // succeeds again.
    QCOMPARE(recover(name, phone, code), QStringLiteral("一个小时内只能找回一次"));
    m_now = m_now.addSecs(RecoveryScripts::RecoveryIntervalSeconds);
    code = fetchImageCode();
    QCOMPARE(recover(name, phone, code), QStringLiteral("成功"));
}

void TestAccountService::recoveryCodeNeedsItsCookie()
{
    const QString code = fetchImageCode();
    QVERIFY(!code.isEmpty());
    // Another client, without the cookie, cannot use the code.
    HttpTransport otherTransport;
    // The other transport has its own cookie jar, so its request carries no session cookie.
    ServiceClient other(&otherTransport, serviceUrl());
    const QStringList fields{QStringLiteral("demo2"), QStringLiteral("13987654321"), code};
    QCOMPARE(QCoro::waitFor(other.call(QStringLiteral("zhmm.php"), fields)).text,
             QStringLiteral("验证码不正确"));

    // A code is good for ten minutes.
    const QString late = fetchImageCode();
    // At exactly ImageCodeLifetimeSeconds the code is already refused.
    m_now = m_now.addSecs(RecoveryScripts::ImageCodeLifetimeSeconds);
    QCOMPARE(call(QStringLiteral("zhmm.php"),
                  {QStringLiteral("demo2"), QStringLiteral("13987654321"), late}),
             QStringLiteral("验证码不正确"));
}

void TestAccountService::changeLoginPassword_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("loginAfter");

    QTest::newRow("changed") << QStringList{"demo3", Login, "newpass1"} << "成功"
                             << "newpass1";
    QTest::newRow("wrong current")
        << QStringList{"demo3", "nope", "newpass1"} << "账户或登录密码有误" << Login;
    QTest::newRow("3 characters") << QStringList{"demo3", Login, "abc"} << "新密码格式不正确"
                                  << Login;
    QTest::newRow("capital") << QStringList{"demo3", Login, "Abcd"} << "新密码格式不正确" << Login;
    QTest::newRow("same as current")
        << QStringList{"demo3", Login, Login} << "新密码不能与原密码相同" << Login;
    QTest::newRow("same as pay") << QStringList{"demo3", Login, Pay} << "登录密码与支付密码不能相同"
                                 << Login;
    QTest::newRow("two fields") << QStringList{"demo3", Login} << "请求字段数量不符" << Login;
}

void TestAccountService::changeLoginPassword()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, reply);
    QFETCH(QString, loginAfter);
    QCOMPARE(call(QStringLiteral("xgmm.php"), fields), reply);
    // Every row signs in with loginAfter, so the rejected rows prove that the old password still
    // works.
    QVERIFY(m_database->authenticate(QStringLiteral("demo3"), loginAfter));
}

void TestAccountService::changePayPassword_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("payAfter");

    QTest::newRow("changed") << QStringList{"demo3", Login, Pay, "newpay12"} << "成功"
                             << "newpay12";
    QTest::newRow("wrong current pay")
        << QStringList{"demo3", Login, "nope12", "newpay12"} << "失败" << Pay;
    QTest::newRow("wrong login") << QStringList{"demo3", "nope", Pay, "newpay12"}
                                 << "账户或登录密码有误" << Pay;
    QTest::newRow("5 characters") << QStringList{"demo3", Login, Pay, "abc12"}
                                  << "新支付密码格式不正确" << Pay;
    QTest::newRow("same as login")
        << QStringList{"demo3", Login, Pay, Login} << "支付密码不能与登录密码相同" << Pay;
    QTest::newRow("same as current")
        << QStringList{"demo3", Login, Pay, Pay} << "新密码不能与原密码相同" << Pay;
}

void TestAccountService::changePayPassword()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, reply);
    QFETCH(QString, payAfter);
    QCOMPARE(call(QStringLiteral("xgzfmm.php"), fields), reply);
    // Every row checks payAfter, so the rejected rows prove that the pay password was left
    // unchanged.
    QVERIFY(m_database->checkPayPassword(QStringLiteral("demo3"), payAfter));
}

void TestAccountService::outsidePages()
{
    const QString code = sendCode(QStringLiteral("13911112222"));
    // The inbox page is served on the outside port, and its body is decoded with GbkText before it
    // is searched.
    const HttpResult inbox = get(outsideOrigin() + QStringLiteral("/sms-inbox?phone=13911112222"));
    QCOMPARE(inbox.status, 200);
    QVERIFY(GbkText::decode(inbox.body).contains(code));
    // Another phone's inbox does not show this phone's code.
    const HttpResult other = get(outsideOrigin() + QStringLiteral("/sms-inbox?phone=13900000000"));
    QVERIFY(!GbkText::decode(other.body).contains(code));
    // What the requester typed is shown escaped.
    const HttpResult escaped = get(outsideOrigin() + QStringLiteral("/sms-inbox?phone=%3Cb%3E"));
    QVERIFY(escaped.body.contains("&lt;b&gt;"));

    const HttpResult agreement = get(outsideOrigin() + RegistrationScripts::agreementPath());
    QCOMPARE(agreement.status, 200);
    // The other stand-ins still answer.
    const HttpResult mobile =
        get(outsideOrigin() + QStringLiteral("/mobinfo.do?mobilenum=13800000000"));
    // The mobile lookup's body contains the first seven digits of the number asked about.
    QVERIFY(mobile.body.contains("1380000"));
}

// Through TestMain.h this enters the class in the program's TestRunner table under
// "tst_account_service" instead of defining main().
QTEST_GUILESS_MAIN(TestAccountService)
#include "tst_account_service.moc"

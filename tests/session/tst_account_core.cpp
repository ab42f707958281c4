// The credential rules and the judging of the registration, recovery and password-change
// replies.

#include "protocol/ServiceClient.h"
#include "session/core/CredentialRules.h"
#include "session/core/RecoverPasswordExchange.h"
#include "session/core/RegisterExchange.h"
#include "session/core/SmsCodeExchange.h"
#include "usercentre/core/ChangeLoginPasswordExchange.h"
#include "usercentre/core/ChangePayPasswordExchange.h"

#include <QtTest>

using Verdict = CredentialRules::Verdict;

// Q_DECLARE_METATYPE lets Verdict be used as a QTest column type and read back with QFETCH;
// without it, addColumn<Verdict> in rules_data would not compile.
Q_DECLARE_METATYPE(CredentialRules::Verdict)

namespace {

// Builds a ServiceReply with only the text and refused flag set, so each judge call sees the reply
// as a plain body or as a refusal.
ServiceReply reply(const QString& text, bool refused = false)
{
    ServiceReply r;
    r.text = text;
    r.refused = refused;
    return r;
}

} // namespace

// Table-driven checks of the credential rules and of each exchange's judge function, called
// directly with ServiceReply values, so no service or network is involved.
class TestAccountCore : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void byteLength();
    void smsCodeReplies_data();
    void smsCodeReplies();
    void registerReplies_data();
    void registerReplies();
    void recoverReplies_data();
    void recoverReplies();
    void changeReplies_data();
    void changeReplies();
    void requestFields();
};

// The rows sit on the length boundaries of each rule: an account is accepted at 4 and 16 and
// refused at 3 and 17, a login password at 4 and 20, a pay password at 6 but not at 5 or 21.
// Non-ASCII letters, capitals, blanks, underscores, symbols and the full-width digit are all
// refused as characters.
void TestAccountCore::rules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Verdict>("verdict");

    QTest::newRow("account 4") << "account"
                               << "abcd" << Verdict::Acceptable;
    QTest::newRow("account 3") << "account"
                               << "abc" << Verdict::WrongLength;
    QTest::newRow("account 16") << "account"
                                << "abcdefghij123456" << Verdict::Acceptable;
    QTest::newRow("account 17") << "account"
                                << "abcdefghij1234567" << Verdict::WrongLength;
    QTest::newRow("account underscore") << "account"
                                        << "ab_cd" << Verdict::WrongCharacters;
    QTest::newRow("account capital") << "account"
                                     << "Abcd" << Verdict::WrongCharacters;
    QTest::newRow("account Chinese") << "account"
                                     << "张三ab" << Verdict::WrongCharacters;
    // Two Chinese characters count four bytes: the length passes, the characters do not.
    QTest::newRow("account 2 Chinese") << "account"
                                       << "张三" << Verdict::WrongCharacters;
    // Nine Chinese characters count 18 bytes, over the 16 allowed, so the verdict is WrongLength
    // although the characters are wrong too: length is judged before characters.
    QTest::newRow("account 9 Chinese") << "account"
                                       << "一二三四五六七八九" << Verdict::WrongLength;
    QTest::newRow("login 4") << "login"
                             << "ab12" << Verdict::Acceptable;
    QTest::newRow("login 3") << "login"
                             << "ab1" << Verdict::WrongLength;
    QTest::newRow("login 20") << "login"
                              << "abcdefghij0123456789" << Verdict::Acceptable;
    QTest::newRow("login 21") << "login"
                              << "abcdefghij0123456789x" << Verdict::WrongLength;
    QTest::newRow("login capital") << "login"
                                   << "aBcd" << Verdict::WrongCharacters;
    QTest::newRow("login blank") << "login"
                                 << "ab cd" << Verdict::WrongCharacters;
    QTest::newRow("login full-width digit") << "login"
                                            << "abc１" << Verdict::WrongCharacters;
    QTest::newRow("pay 6") << "pay"
                           << "abc123" << Verdict::Acceptable;
    QTest::newRow("pay 5") << "pay"
                           << "abc12" << Verdict::WrongLength;
    QTest::newRow("pay 21") << "pay"
                            << "abcdefghij0123456789x" << Verdict::WrongLength;
    QTest::newRow("pay symbol") << "pay"
                                << "abc12!" << Verdict::WrongCharacters;
}

// Any kind other than "account" or "login" falls through to payPassword, so the "pay" rows need no
// test of their own.
void TestAccountCore::rules()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(Verdict, verdict);
    const Verdict got = kind == QLatin1String("account") ? CredentialRules::account(text)
                        : kind == QLatin1String("login") ? CredentialRules::loginPassword(text)
                                                         : CredentialRules::payPassword(text);
    QCOMPARE(got, verdict);
}

// Length is counted in bytes with two per Chinese character: the eleven ASCII digits count 11 and
// the three Chinese characters count 6.
void TestAccountCore::byteLength()
{
    QCOMPARE(CredentialRules::byteLength(QStringLiteral("13800000000")), 11);
    QCOMPARE(CredentialRules::byteLength(QStringLiteral("手机号")), 6);
    // Ten digits plus one Chinese character count 10 + 2 = 12, which is what 11 + 1 expects.
    QVERIFY(CredentialRules::hasLength(QStringLiteral("1380000000一"), 11 + 1));
    // The same ten digits without the trailing character count 10, which does not meet
    // PhoneLength.
    QVERIFY(
        !CredentialRules::hasLength(QStringLiteral("1380000000"), CredentialRules::PhoneLength));
    // The empty string passes the character check, so an empty input must be caught by a length
    // rule instead.
    QVERIFY(CredentialRules::digitsAndLowerLetters(QString()));
}

// The kind is stored as an int because SmsCodeOutcome::Kind is not declared as a metatype.
// Matching is exact: the sent text with a trailing space becomes Other, and an empty body is read
// as a network failure.
void TestAccountCore::smsCodeReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    using K = SmsCodeOutcome::Kind;
    QTest::newRow("sent") << "发送成功" << int(K::Sent);
    QTest::newRow("sent and more") << "发送成功 " << int(K::Other);
    QTest::newRow("too soon") << "3分钟内只能发送一次验证码" << int(K::TooSoon);
    QTest::newRow("failed") << "发送失败" << int(K::SendFailed);
    QTest::newRow("empty") << "" << int(K::NetworkFailure);
    QTest::newRow("other") << "请求字段数量不符" << int(K::Other);
}

void TestAccountCore::smsCodeReplies()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(int(SmsCodeExchange::judge(reply(text)).kind), kind);
    // A refused reply with empty text judges as Refused rather than NetworkFailure, so the refusal
    // flag is checked before the empty text on every row.
    QCOMPARE(SmsCodeExchange::judge(reply(QString(), true)).kind, SmsCodeOutcome::Kind::Refused);
}

// Only the bare one-word reply means NameTaken; a longer sentence that contains it, like the
// success word followed by a separator, falls to Other.
void TestAccountCore::registerReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    using K = RegisterOutcome::Kind;
    QTest::newRow("registered") << "注册成功" << int(K::Registered);
    QTest::newRow("registered and more") << "注册成功#<>#x" << int(K::Other);
    QTest::newRow("wrong code") << "验证码不正确" << int(K::WrongCode);
    QTest::newRow("taken") << "存在" << int(K::NameTaken);
    QTest::newRow("taken, in words") << "用户名已存在" << int(K::Other);
    QTest::newRow("empty") << "" << int(K::NetworkFailure);
}

void TestAccountCore::registerReplies()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    const RegisterOutcome outcome = RegisterExchange::judge(reply(text));
    QCOMPARE(int(outcome.kind), kind);
    // The outcome carries the reply text back unchanged for every kind, the empty one included.
    QCOMPARE(outcome.text, text);
}

// As in the other judges, only the exact short success word counts as Recovered; a longer phrase
// that contains it is Other.
void TestAccountCore::recoverReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    using K = RecoverPasswordOutcome::Kind;
    QTest::newRow("recovered") << "成功" << int(K::Recovered);
    QTest::newRow("no match") << "失败" << int(K::NoMatch);
    QTest::newRow("wrong code") << "验证码不正确" << int(K::WrongCode);
    QTest::newRow("hourly") << "一个小时内只能找回一次" << int(K::HourlyLimit);
    QTest::newRow("not sent") << "发送不成功" << int(K::SendFailed);
    QTest::newRow("success in words") << "找回成功" << int(K::Other);
    QTest::newRow("empty") << "" << int(K::NetworkFailure);
}

void TestAccountCore::recoverReplies()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(int(RecoverPasswordExchange::judge(reply(text)).kind), kind);
}

// The same reply text goes to both change-password judges. The failure word means WrongCurrent
// only for the pay password, while the login password judge reads it as Other.
void TestAccountCore::changeReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("loginKind");
    QTest::addColumn<int>("payKind");
    using L = ChangeLoginPasswordOutcome::Kind;
    using P = ChangePayPasswordOutcome::Kind;
    QTest::newRow("changed") << "成功" << int(L::Changed) << int(P::Changed);
    QTest::newRow("changed and more") << "成功 " << int(L::Other) << int(P::Other);
    QTest::newRow("failed") << "失败" << int(L::Other) << int(P::WrongCurrent);
    QTest::newRow("empty") << "" << int(L::NetworkFailure) << int(P::NetworkFailure);
    QTest::newRow("other") << "账户或登录密码有误" << int(L::Other) << int(P::Other);
}

void TestAccountCore::changeReplies()
{
    QFETCH(QString, text);
    QFETCH(int, loginKind);
    QFETCH(int, payKind);
    QCOMPARE(int(ChangeLoginPasswordExchange::judge(reply(text)).kind), loginKind);
    QCOMPARE(int(ChangePayPasswordExchange::judge(reply(text)).kind), payKind);
}

// The request fields come out in exactly the order the values were given, with no fields added or
// dropped.
void TestAccountCore::requestFields()
{
    const Registration r{QStringLiteral("abcd"),        QStringLiteral("p1"),
                         QStringLiteral("p2"),          QStringLiteral("赵六"),
                         QStringLiteral("13800000000"), QStringLiteral("123456")};
    QCOMPARE(RegisterExchange::requestFields(r),
             (QStringList{"abcd", "p1", "p2", "赵六", "13800000000", "123456"}));
    QCOMPARE(ChangePayPasswordExchange::requestFields(QStringLiteral("u"), QStringLiteral("l"),
                                                      QStringLiteral("c"), QStringLiteral("n")),
             (QStringList{"u", "l", "c", "n"}));
}

// QTEST_GUILESS_MAIN is enough here because nothing in these tests creates a widget.
QTEST_GUILESS_MAIN(TestAccountCore)
#include "tst_account_core.moc"

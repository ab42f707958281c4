// The level rules of the membership subsystem without any view: the gate table, the
// upgrade options and fees, the sign-in mode dialog's state, the task board, the
// privileges overview and how each membership exchange judges its replies.

#include "protocol/ServiceClient.h"
#include "usercentre/core/AccountLevel.h"
#include "usercentre/core/FeatureGates.h"
#include "usercentre/core/OpenServiceExchange.h"
#include "usercentre/core/PrivilegeState.h"
#include "usercentre/core/SignInClaimExchange.h"
#include "usercentre/core/SignInModeExchange.h"
#include "usercentre/core/SignInModeState.h"
#include "usercentre/core/TaskBoard.h"
#include "usercentre/core/UpgradeExchange.h"
#include "usercentre/core/UpgradeTargets.h"
#include "usercentre/core/VoucherCheckExchange.h"

#include <QtTest>

namespace {

// The five level names the rules recognise, in the order of the letter columns below; Unknown is a
// text outside them, used to see how each rule treats an unrecognised level.
const QString Basic = QStringLiteral("个人普通版");
const QString Pro = QStringLiteral("个人专业版");
const QString Standard = QStringLiteral("企业标准版");
const QString Custom = QStringLiteral("企业定制版");
const QString Flagship = QStringLiteral("企业旗舰版");
const QString Unknown = QStringLiteral("黄金版");

// Builds the reply an exchange judges from its raw text and the refused flag; the exchange rows
// show that the flag decides Refused even when the text is empty, where an empty text without it
// is NetworkFailure.
ServiceReply reply(const QString& text, bool refused = false)
{
    ServiceReply r;
    r.text = text;
    r.refused = refused;
    return r;
}

} // namespace

using Op = FeatureGates::Operation;
// Registers the operation enum with the meta-type system so a QTest data column can carry it
// through QFETCH.
Q_DECLARE_METATYPE(Op)

class TestMembershipRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gates_data();
    void gates();
    void gateNotices();
    void upgradeOptions_data();
    void upgradeOptions();
    void upgradeFees_data();
    void upgradeFees();
    void modeState_data();
    void modeState();
    void taskBoard_data();
    void taskBoard();
    void privileges_data();
    void privileges();
    void exchanges_data();
    void exchanges();
    void claimFields();
};

// Every operation against every level (and a text outside the five names): the letters
// stand for 普通, 专业, 标准, 定制, 旗舰, unknown; 1 allowed, 0 refused.
void TestMembershipRules::gates_data()
{
    // Each string has one letter per level in the order Basic, Pro, Standard, Custom, Flagship,
    // Unknown. The last letter shows that an unrecognised level passes nine of these fourteen
    // gates but is refused task progress and all four outlets.
    QTest::addColumn<Op>("operation");
    QTest::addColumn<QString>("allowed");
    QTest::newRow("paid queries") << Op::PaidQuery << "011111";
    QTest::newRow("game grid") << Op::GameGrid << "011111";
    QTest::newRow("web tools") << Op::WebTool << "011111";
    QTest::newRow("claim sign-in") << Op::ClaimSignIn << "011111";
    QTest::newRow("open auto sign-in") << Op::OpenAutoSignIn << "011111";
    QTest::newRow("automatic mode") << Op::AutoSignInMode << "001111";
    QTest::newRow("task 01 codes") << Op::TaskCodes << "011111";
    // Task progress and both apps are Flagship only: 000010 sets just the fifth letter.
    QTest::newRow("task 02 progress") << Op::TaskProgress << "000010";
    QTest::newRow("service contact") << Op::ServiceContact << "001111";
    QTest::newRow("PC shop") << Op::PcShop << "001110";
    QTest::newRow("WAP shop") << Op::WapShop << "000110";
    QTest::newRow("Android app") << Op::AndroidApp << "000010";
    QTest::newRow("iOS app") << Op::IosApp << "000010";
    // The only row where Basic is allowed and Flagship refused: each level below the top may open
    // or upgrade, and Flagship gets the notice pinned in gateNotices.
    QTest::newRow("open or upgrade") << Op::OpenOrUpgrade << "111101";
}

void TestMembershipRules::gates()
{
    QFETCH(Op, operation);
    QFETCH(QString, allowed);
    // The list order must match the letter order of the data strings. The level name is the
    // failure message, so a mismatch names the level that broke.
    const QStringList levels{Basic, Pro, Standard, Custom, Flagship, Unknown};
    for (int i = 0; i < levels.size(); ++i)
        QVERIFY2(FeatureGates::allows(operation, levels.at(i)) ==
                     (allowed.at(i) == QLatin1Char('1')),
                 qPrintable(levels.at(i)));
}

void TestMembershipRules::gateNotices()
{
    using Notice = FeatureGates::Notice;
    // One gate for each of the fourteen operations in gates_data; only eight have their refusal
    // text and notice kind pinned here.
    QCOMPARE(FeatureGates::table().size(), 14);
    const struct
    {
        Op op;
        const char* text;
        Notice notice;
    } expected[] = {
        {Op::PaidQuery, "当前级别不能使用该功能", Notice::Information},
        {Op::GameGrid, "当前级别不能使用该功能", Notice::Information},
        {Op::WebTool, "您没有使用该功能的权限", Notice::User},
        {Op::ClaimSignIn, "", Notice::None},
        {Op::OpenAutoSignIn, "您当前的级别不能使用该功能", Notice::Information},
        {Op::AutoSignInMode, "您没有自动签到功能权限", Notice::Warning},
        {Op::ServiceContact, "", Notice::None},
        {Op::OpenOrUpgrade, "您已经为最高级别,享受系统的所有功能与最高特权服务",
         Notice::Information},
    };
    // ClaimSignIn and ServiceContact carry an empty refusal and Notice::None, unlike the other
    // six, so text and kind are compared separately for each row.
    for (const auto& e : expected) {
        QCOMPARE(FeatureGates::gate(e.op).refusal, QString::fromUtf8(e.text));
        QCOMPARE(FeatureGates::gate(e.op).notice, e.notice);
    }
    // loggedOutText takes no operation, so one text serves every gated action when no one is
    // logged in.
    QCOMPARE(FeatureGates::loggedOutText(), QStringLiteral("请登录后使用"));
}

void TestMembershipRules::upgradeOptions_data()
{
    // enabled has one letter per target option, and selected is the index of the preselected
    // option, or -1 for none. Clicks in the view test show the option order Standard, Custom,
    // Flagship, so each level is offered only the targets above it. For example, Custom gets 001
    // with index 2.
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<int>("selected");
    using Change = UpgradeTargets::Options::Change;
    // Basic gets Keep with nothing enabled, the unknown text gets Clear, and each recognised paid
    // level gets Set.
    QTest::newRow("普通: unchanged") << Basic << int(Change::Keep) << "000" << -1;
    QTest::newRow("专业") << Pro << int(Change::Set) << "111" << 0;
    QTest::newRow("标准") << Standard << int(Change::Set) << "011" << 1;
    QTest::newRow("定制") << Custom << int(Change::Set) << "001" << 2;
    // Flagship gets all three options enabled but no selection, while its OpenOrUpgrade gate is
    // refused.
    QTest::newRow("旗舰: selection kept") << Flagship << int(Change::Set) << "111" << -1;
    QTest::newRow("unknown: nothing offered") << Unknown << int(Change::Clear) << "000" << -1;
}

void TestMembershipRules::upgradeOptions()
{
    QFETCH(QString, level);
    QFETCH(int, change);
    QFETCH(QString, enabled);
    QFETCH(int, selected);
    const UpgradeTargets::Options options = UpgradeTargets::forLevel(level);
    QCOMPARE(int(options.change), change);
    // UpgradeTargets::Count must not exceed the three letters of each enabled string, or at()
    // reads past them.
    for (int i = 0; i < UpgradeTargets::Count; ++i)
        QCOMPARE(options.enabled[i], enabled.at(i) == QLatin1Char('1'));
    QCOMPARE(options.selected, selected);
}

void TestMembershipRules::upgradeFees_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("fee");
    // Each fee is the text for moving from level to target. The view test sees the same 1600元 and
    // 2500元 for Pro's first two options.
    QTest::newRow("专业 -> 标准") << Pro << Standard << "1600元";
    QTest::newRow("专业 -> 定制") << Pro << Custom << "2500元";
    QTest::newRow("标准 -> 旗舰") << Standard << Flagship << "2400元";
    QTest::newRow("定制 -> 旗舰") << Custom << Flagship << "1500元";
    // The price of the last known level stays for the levels an upgrade does not start from.
    QTest::newRow("旗舰 keeps the previous price") << Flagship << Flagship << "2400元";
}

void TestMembershipRules::upgradeFees()
{
    QFETCH(QString, level);
    QFETCH(QString, target);
    QFETCH(QString, fee);
    // Turns the account's level into the current price that feeText subtracts from; 2590 is passed
    // as the second argument. The Flagship row, whose fee matches Standard to Flagship, shows what
    // a level that no upgrade starts from gets here.
    const double current = UpgradeTargets::currentLevelPrice(level, 2590);
    // feeText receives the target's own price and the current price and returns the display text
    // with its 元 suffix, for example 1600元 for Pro to Standard.
    QCOMPARE(UpgradeTargets::feeText(AccountLevel::price(target), current), fee);
}

void TestMembershipRules::modeState_data()
{
    // A refused level shows both modes ticked, the buttons disabled and the refusal as status;
    // only the Basic row needs the letter b.
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("today");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("selected"); // a = automatic, m = manual, b = both
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("status");
    QTest::newRow("automatic, taken")
        << Standard << true << true << QTime(10, 0) << "a" << true << "今日已自动签到领取 0.5 元";
    QTest::newRow("automatic, waiting")
        << Standard << true << false << QTime(21, 59) << "a" << true << "今日待自动签到领取 0.5 元";
    QTest::newRow("manual, taken")
        << Pro << false << true << QTime(12, 0) << "m" << true << "今日已手动签到领取 0.5 元";
    QTest::newRow("manual, waiting")
        << Pro << false << false << QTime(15, 0) << "m" << true << "今日待手动签到领取 0.5 元";
    // Outside the allowed hours the buttons are disabled, but the status still reports today's
    // mode and amount.
    QTest::newRow("09:59") << Pro << false << false << QTime(9, 59) << "m" << false
                           << "今日待手动签到领取 0.5 元";
    QTest::newRow("22:00") << Flagship << true << false << QTime(22, 0) << "a" << false
                           << "今日待自动签到领取 0.5 元";
    QTest::newRow("个人普通版") << Basic << false << false << QTime(12, 0) << "b" << false
                                << "您当前没有相关功能权限";
}

void TestMembershipRules::modeState()
{
    QFETCH(QString, level);
    QFETCH(bool, automatic);
    QFETCH(bool, today);
    QFETCH(QTime, time);
    QFETCH(QString, selected);
    QFETCH(bool, enabled);
    QFETCH(QString, status);
    // Only the hour reaches opening. So 21:59 counts as 21 and is inside the window, while 22:00
    // is 22 and 09:59 is 9, both outside: the enabled hours are 10 through 21.
    const SignInModeState state =
        SignInModeState::opening(level, automatic, today, QStringLiteral("0.5"), time.hour());
    // b differs from both m and a, so it expects both selections true.
    QCOMPARE(state.automaticSelected, selected != QStringLiteral("m"));
    QCOMPARE(state.manualSelected, selected != QStringLiteral("a"));
    QCOMPARE(state.buttonsEnabled, enabled);
    QCOMPARE(state.status, status);
}

void TestMembershipRules::taskBoard_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("codesShown");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("shownCount");
    using P = TaskBoard::Progress;
    // Basic hides the codes and shows 0 whatever the count. Pro shows codes but its progress stays
    // NotOpen at 0, matching the TaskProgress gate, which only Flagship passes.
    QTest::newRow("普通") << Basic << "A#B"
                          << "500" << false << "" << int(P::NotOpen) << "0";
    // The first code is compared to the text before '#' exactly as given, trailing space included,
    // so the split keeps it untrimmed.
    QTest::newRow("专业: codes, 0 / 999") << Pro << "A1 #B2"
                                          << "500" << true << "B2" << int(P::NotOpen) << "0";
    QTest::newRow("旗舰 998") << Flagship << "A#B"
                              << "998" << true << "B" << int(P::InProgress) << "998";
    // At 999 the task is Done and the count text becomes empty, where 998 is still InProgress and
    // shown.
    QTest::newRow("旗舰 999") << Flagship << "A#B"
                              << "999" << true << "B" << int(P::Done) << "";
    // A text without '#' gives the whole text as first code and an empty second.
    QTest::newRow("one code only") << Custom << "ONLY"
                                   << "0" << true << "" << int(P::NotOpen) << "0";
}

void TestMembershipRules::taskBoard()
{
    QFETCH(QString, level);
    QFETCH(QString, codes);
    QFETCH(QString, count);
    QFETCH(bool, codesShown);
    QFETCH(QString, second);
    QFETCH(int, progress);
    QFETCH(QString, shownCount);
    const TaskBoard board = TaskBoard::of(level, codes, count);
    QCOMPARE(board.codesShown, codesShown);
    // The code texts are checked only when shown; hidden codes may hold anything.
    if (codesShown) {
        QCOMPARE(board.firstCode, codes.section(QLatin1Char('#'), 0, 0));
        QCOMPARE(board.secondCode, second);
    }
    QCOMPARE(int(board.progress), progress);
    QCOMPARE(board.count, shownCount);
}

// Ticks as seven letters; outlets as four letters: r red "未开通该功能权限", b blue built, w blue
// while it is being built.
void TestMembershipRules::privileges_data()
{
    // Custom and Flagship show w exactly where the urls below hold 无. So an owned outlet without
    // an address reads as being built, and one with an address as built.
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("outlets");
    QTest::newRow("普通") << Basic << "1000000"
                          << "rrrr";
    QTest::newRow("专业") << Pro << "1111010"
                          << "rrrr";
    QTest::newRow("标准") << Standard << "1111110"
                          << "brrr";
    QTest::newRow("定制") << Custom << "1111110"
                          << "bwrr";
    QTest::newRow("旗舰") << Flagship << "1111111"
                          << "bwbw";
}

void TestMembershipRules::privileges()
{
    QFETCH(QString, level);
    QFETCH(QString, ticks);
    QFETCH(QString, outlets);
    // Outlets in the order PC shop, WAP shop, Android app, iOS app, which the built and building
    // texts follow; the second and fourth carry 无 instead of an address.
    const std::array<QString, 4> urls{QStringLiteral("http://shop/"), QStringLiteral("无"),
                                      QStringLiteral("http://app.apk"), QStringLiteral("无")};
    const auto state = PrivilegeState::of(level, urls);
    // of gives an empty result for an unrecognised level, so it is dereferenced only after this
    // check.
    QVERIFY(state);
    for (int i = 0; i < PrivilegeState::FeatureCount; ++i)
        QCOMPARE(state->ticks[i], ticks.at(i) == QLatin1Char('1'));
    const char* const built[] = {"商城架设完成", "Wap商城架设完成", "应用已制作完成",
                                 "应用已制作完成"};
    const char* const building[] = {"商城架设中", "Wap商城架设中", "应用制作中", "应用制作中"};
    for (int i = 0; i < PrivilegeState::OutletCount; ++i) {
        const auto& row = state->outlets[i];
        const QChar kind = outlets.at(i);
        // r marks an outlet not owned at this level, whatever its address holds.
        QCOMPARE(row.owned, kind != QLatin1Char('r'));
        const QString text = kind == QLatin1Char('r')   ? QStringLiteral("未开通该功能权限")
                             : kind == QLatin1Char('b') ? QString::fromUtf8(built[i])
                                                        : QString::fromUtf8(building[i]);
        QCOMPARE(row.status, text);
    }
    // An unrecognised level yields no privilege state at all, unlike the gates, most of which let
    // it through.
    QVERIFY(!PrivilegeState::of(Unknown, urls));
}

// Each exchange's judging of the shared forms and its own; one letter per exchange:
// v voucher check, o opening, u upgrade, c claim, m mode.
void TestMembershipRules::exchanges_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("kind");
    // The refused flag decides Refused whatever the text holds.
    QTest::newRow("v refused") << "v"
                               << "" << true << "Refused";
    QTest::newRow("v empty") << "v"
                             << "" << false << "NetworkFailure";
    QTest::newRow("v 成功") << "v"
                            << "成功" << false << "Verified";
    QTest::newRow("v 失败") << "v"
                            << "失败" << false << "NotFound";
    // A trailing space turns 成功 into Other, so the voucher check compares the whole text.
    QTest::newRow("v 成功 with more") << "v"
                                      << "成功 " << false << "Other";
    QTest::newRow("o 成功") << "o"
                            << "成功" << false << "Opened";
    QTest::newRow("o other") << "o"
                             << "账户余额不足" << false << "Other";
    QTest::newRow("o empty") << "o"
                             << "" << false << "NetworkFailure";
    QTest::newRow("u 成功") << "u"
                            << "成功" << false << "Upgraded";
    // Upgrade also needs 成功 alone; one extra field makes it Other.
    QTest::newRow("u 成功 field") << "u"
                                  << "成功#<>#1" << false << "Other";
    QTest::newRow("c full") << "c"
                            << "成功#<>#12.5#<>#0.5#<>#x#<>#2026-12-13 10:00:00" << false
                            << "Claimed";
    // For a claim, 成功 only has to appear inside the first field, but the reply also needs its
    // fields: three are not enough, five are.
    QTest::newRow("c inside a longer field")
        << "c"
        << "签到成功#<>#12.5#<>#0.5#<>#x#<>#t" << false << "Claimed";
    QTest::newRow("c short") << "c"
                             << "成功#<>#12.5#<>#0.5" << false << "Other";
    QTest::newRow("c 失败") << "c"
                            << "失败" << false << "Other";
    QTest::newRow("c empty") << "c"
                             << "" << false << "NetworkFailure";
    // Mode is judged by the field count alone: exactly two fields, whatever they hold, is ModeSet,
    // and one or three fields is Other.
    QTest::newRow("m two fields") << "m"
                                  << "a#<>#b" << false << "ModeSet";
    QTest::newRow("m one field") << "m"
                                 << "成功" << false << "Other";
    QTest::newRow("m three fields") << "m"
                                    << "成功#<>#1#<>#x" << false << "Other";
    QTest::newRow("m refused") << "m"
                               << "" << true << "Refused";
}

void TestMembershipRules::exchanges()
{
    QFETCH(QString, exchange);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, kind);
    const ServiceReply r = reply(text, refused);
    QString judged;
    const QChar e = exchange.at(0);
    if (e == QLatin1Char('v')) {
        // Each names array mirrors the order of that exchange's kind enum, Refused first and
        // NetworkFailure second. If an enum is reordered or grows, the index maps to the wrong
        // name or past the array.
        const char* names[] = {"Refused", "NetworkFailure", "Verified", "NotFound", "Other"};
        judged = QString::fromLatin1(names[int(VoucherCheckExchange::judge(r).kind)]);
    } else if (e == QLatin1Char('o')) {
        const char* names[] = {"Refused", "NetworkFailure", "Opened", "Other"};
        judged = QString::fromLatin1(names[int(OpenServiceExchange::judge(r).kind)]);
    } else if (e == QLatin1Char('u')) {
        const char* names[] = {"Refused", "NetworkFailure", "Upgraded", "Other"};
        judged = QString::fromLatin1(names[int(UpgradeExchange::judge(r).kind)]);
    } else if (e == QLatin1Char('c')) {
        const char* names[] = {"Refused", "NetworkFailure", "Claimed", "Other"};
        judged = QString::fromLatin1(names[int(SignInClaimExchange::judge(r).kind)]);
    } else {
        const char* names[] = {"Refused", "NetworkFailure", "ModeSet", "Other"};
        judged = QString::fromLatin1(names[int(SignInModeExchange::judge(r).kind)]);
    }
    QCOMPARE(judged, kind);
}

void TestMembershipRules::claimFields()
{
    // The claim takes the second field as a number for the credit balance, keeps the third as
    // amount text and the fifth as the credit time, and skips the fourth.
    const SignInClaimOutcome outcome = SignInClaimExchange::judge(
        reply(QStringLiteral("成功#<>#812.35#<>#0.35#<>#ignored#<>#2026-12-13 10:00:01")));
    QCOMPARE(outcome.creditBalance, 812.35);
    QCOMPARE(outcome.amount, QStringLiteral("0.35"));
    QCOMPARE(outcome.creditedAt, QStringLiteral("2026-12-13 10:00:01"));
    // Each exchange appends its own fields after user and password: PC for a claim, 1 for
    // automatic mode, the voucher slot then kt for opening, and 升级 then the target level for an
    // upgrade.
    QCOMPARE(SignInClaimExchange::requestFields(QStringLiteral("u"), QStringLiteral("p")),
             QStringList({"u", "p", "PC"}));
    QCOMPARE(SignInModeExchange::requestFields(QStringLiteral("u"), QStringLiteral("p"), true),
             QStringList({"u", "p", "1"}));
    QCOMPARE(OpenServiceExchange::requestFields(QStringLiteral("u"), QStringLiteral("p"),
                                                QStringLiteral("wu")),
             QStringList({"u", "p", "wu", "kt"}));
    QCOMPARE(UpgradeExchange::requestFields(QStringLiteral("u"), QStringLiteral("p"), Flagship),
             QStringList({"u", "p", "升级", Flagship}));
}

// No widgets are involved, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestMembershipRules)
#include "tst_membership_rules.moc"

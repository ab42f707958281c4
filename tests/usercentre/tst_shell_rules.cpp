/*
 * Checks two pure rules as data-driven Qt tests with no application object: the per-level lookups
 * of AccountLevel and the sign-in line that SignInLine builds. Each _data function declares
 * columns and streams one value per column into every row, in column order. The matching test
 * function fetches those columns by the same names and compares each output of the rule under
 * test. A row whose value types or order differ from the columns fails at fetch time.
 */
#include "session/core/SignInLine.h"
#include "usercentre/core/AccountLevel.h"

#include <QTest>

// The level table and the sign-in line, as pure rules.
class tst_shell_rules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levels_data();
    void levels();
    void signInLine_data();
    void signInLine();
};

using Route = AccountLevel::UpgradeRoute;
// The enum must be a registered metatype so addColumn<Route> and QFETCH can carry it through the
// test table.
Q_DECLARE_METATYPE(AccountLevel::UpgradeRoute)

void tst_shell_rules::levels_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("rank");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("serviceContact");

    // Known levels rank 1 to 5 with rising price and bar width; ranks 3 and 4 share one badge,
    // only rank 1 routes to OpenService, only rank 5 to Highest, and service contact starts at
    // rank 3.
    QTest::newRow("个人普通版") << "个人普通版" << 1 << 0.0 << 70 << "badge_level1"
                                << Route::OpenService << false;
    QTest::newRow("个人专业版") << "个人专业版" << 2 << 990.0 << 200 << "badge_level2"
                                << Route::Upgrade << false;
    QTest::newRow("企业标准版") << "企业标准版" << 3 << 2590.0 << 250 << "badge_level34"
                                << Route::Upgrade << true;
    QTest::newRow("企业定制版") << "企业定制版" << 4 << 3490.0 << 300 << "badge_level34"
                                << Route::Upgrade << true;
    QTest::newRow("企业旗舰版") << "企业旗舰版" << 5 << 4990.0 << 378 << "badge_level5"
                                << Route::Highest << true;
    // Unknown names, the empty name and a known name with a trailing blank all get rank 0, price
    // 0, width -1 and no badge, so the lookup matches exactly without trimming; such names still
    // get the Upgrade route and service contact.
    QTest::newRow("unknown") << "黄金版" << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
    QTest::newRow("empty") << "" << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
    QTest::newRow("trailing blank")
        << "企业旗舰版 " << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
}

void tst_shell_rules::levels()
{
    QFETCH(QString, level);
    QFETCH(int, rank);
    QFETCH(double, price);
    QFETCH(int, barWidth);
    QFETCH(QString, badge);
    QFETCH(Route, route);
    QFETCH(bool, serviceContact);

    QCOMPARE(AccountLevel::rank(level), rank);
    QCOMPARE(AccountLevel::price(level), price);
    QCOMPARE(AccountLevel::barWidth(level), barWidth);
    QCOMPARE(AccountLevel::badgeName(level), badge);
    QCOMPARE(AccountLevel::upgradeRoute(level), route);
    QCOMPARE(AccountLevel::hasServiceContact(level), serviceContact);
}

void tst_shell_rules::signInLine_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("canClaim");
    QTest::addColumn<QString>("shownAmount");

    // The four possible endings of the line; the fixed first part is prepended in signInLine.
    const QString autoTaken = QStringLiteral("您今日已自动签到领取");
    const QString manualTaken = QStringLiteral("您今日已手动签到领取");
    const QString autoPending = QStringLiteral("今日9点前将自动签到领取");
    const QString manual = QStringLiteral("您当前共可手动签到领取");

    // Available and already taken today: the ending follows automatic, width 460, nothing to
    // claim. Unavailable rows always get the manual ending at 465, whatever today and automatic
    // say.
    QTest::newRow("taken automatically")
        << true << true << true << "0.35" << autoTaken << 460 << false << "0.35";
    QTest::newRow("taken by hand")
        << true << true << false << "0.35" << manualTaken << 460 << false << "0.35";
    QTest::newRow("automatic, pending")
        << true << false << true << "0.35" << autoPending << 471 << false << "0.35";
    QTest::newRow("by hand, open")
        << true << false << false << "0.35" << manual << 465 << true << "0.35";
    QTest::newRow("not available")
        << false << false << false << "0.35" << manual << 465 << false << "0.35";
    QTest::newRow("not available, taken")
        << false << true << true << "0.35" << manual << 465 << false << "0.35";
    // Amounts at or below 0.0000001 count as nothing: shown as "0" and not claimable, while
    // 0.0000002 is claimable and shown as given; zero, non-numeric and negative text also show
    // "0".
    QTest::newRow("tiny amount") << true << false << false << "0.00000001" << manual << 465 << false
                                 << "0";
    QTest::newRow("amount at tolerance")
        << true << false << false << "0.0000001" << manual << 465 << false << "0";
    QTest::newRow("amount just above")
        << true << false << false << "0.0000002" << manual << 465 << true << "0.0000002";
    QTest::newRow("zero") << true << false << false << "0.00" << manual << 465 << false << "0";
    QTest::newRow("not a number") << true << false << false << "无" << manual << 465 << false
                                  << "0";
    QTest::newRow("negative") << true << false << false << "-1" << manual << 465 << false << "0";
}

void tst_shell_rules::signInLine()
{
    QFETCH(bool, available);
    QFETCH(bool, today);
    QFETCH(bool, automatic);
    QFETCH(QString, amount);
    QFETCH(QString, ending);
    QFETCH(int, width);
    QFETCH(bool, canClaim);
    QFETCH(QString, shownAmount);

    // of builds the whole line from the three flags and the amount text; the test reads its fields
    // directly.
    const SignInLine line = SignInLine::of(available, today, automatic, amount);
    QCOMPARE(line.text,
             QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，") + ending);
    QCOMPARE(line.textWidth, width);
    QCOMPARE(line.canClaim, canClaim);
    QCOMPARE(line.amount, shownAmount);
    // amountText is the shown amount with the unit suffix appended after a space.
    QCOMPARE(line.amountText(), shownAmount + QStringLiteral(" 信用点/元"));
}

QTEST_APPLESS_MAIN(tst_shell_rules)
#include "tst_shell_rules.moc"

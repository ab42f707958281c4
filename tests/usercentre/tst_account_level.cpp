/*
 * Table-driven check of AccountLevel's static lookups: each row names a level together with the
 * rank, price, bar width, badge name, upgrade route and service-contact flag expected for it, and
 * levels() compares all six functions with the row.
 */
#include "usercentre/core/AccountLevel.h"

#include <QTest>

// The level table, as pure rules: rank, price, bar width, badge, upgrade route, service card.
class tst_account_level : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levels_data();
    void levels();
};

using Route = AccountLevel::UpgradeRoute;
// Declaring the enum as a metatype lets it be a test column and be read back with QFETCH.
Q_DECLARE_METATYPE(AccountLevel::UpgradeRoute)

void tst_account_level::levels_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("rank");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("serviceContact");

    // Ranks rise 1 to 5 with the rows; the two middle enterprise levels share one badge, only the
    // top level answers Highest and only the lowest answers OpenService.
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
    // A name outside the table gets rank 0, price 0, width -1, no badge, the Upgrade route and a
    // service contact.
    QTest::newRow("unknown") << "黄金版" << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
    QTest::newRow("empty") << "" << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
    // Names must match exactly: one trailing space turns a known level into an unknown one.
    QTest::newRow("trailing blank")
        << "企业旗舰版 " << 0 << 0.0 << -1 << "" << Route::Upgrade << true;
}

void tst_account_level::levels()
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

QTEST_APPLESS_MAIN(tst_account_level)
#include "tst_account_level.moc"

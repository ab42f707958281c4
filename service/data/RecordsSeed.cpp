/*
 * Seeds the demo records once. fill first registers the bulk account. It then inserts demo2's six
 * recharge orders and the generated bulk orders inside one SQL transaction. Only after that commit
 * does it write the deposit, withdrawal, verification and level-change history through
 * RecordStore. Every timestamp is computed from the moment of seeding, so the records sit within
 * the last thirty days of whenever the database is created. Each step returns false at its first
 * failure, and fill then runs no later step.
 */
#include "data/RecordsSeed.h"

#include "data/DemoSeed.h"
#include "stores/AccountRecord.h"
#include "stores/DemoDatabase.h"
#include "stores/RecordStore.h"
#include "stores/SqlTransaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Places a moment daysAgo days before today at the given clock time. Only a daysAgo of 0 can land
// after now. Such a moment is moved to 60·(0+1) seconds before now, so seeding at 08:00 turns
// 09:12:05 into one minute before 08:00.
QString at(int daysAgo, const QTime& time)
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime moment(now.date().addDays(-daysAgo), time);
    // Today's records lie in the past.
    if (moment > now)
        moment = now.addSecs(-60 * (daysAgo + 1));
    return DemoDatabase::timeText(moment);
}

// Reads a stored time text back in the seconds format and adds whole minutes. Answered orders and
// deposits use it for their feedback time.
QString later(const QString& time, int minutes)
{
    return DemoDatabase::timeText(
        QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")).addSecs(60 * minutes));
}

// One hand-written recharge order. answered chooses both its state and whether it gets a real
// feedback time.
struct SeedOrder
{
    int daysAgo;
    QTime time;
    const char* business;
    const char* recordType;
    const char* target;
    const char* denomination;
    qint64 price;
    const char* detail1;
    const char* detail2;
    bool answered;
};

bool addOrders(QSqlDatabase db, const QString& account)
{
    // Only the fourth order is left unanswered. The last two share the 固话充值 business and are told
    // apart by record type and by detail 2 ("固话" or "宽带").
    const SeedOrder orders[] = {
        {0, QTime(9, 12, 5), "话费充值", "手机充值", "13987654321", "50", 4950, "", "", true},
        {2, QTime(20, 3, 41), "流量充值", "流量充值", "13987654321", "500", 2940, "移动", "", true},
        {5, QTime(11, 45, 0), "油卡充值", "油卡充值", "1000113200001234567", "100", 9950,
         "中国石化", "13987654321", true},
        {9, QTime(15, 20, 18), "腾讯充值", "腾讯充值", "123456", "10", 980, "Q币", "220612", false},
        {12, QTime(10, 2, 33), "固话充值", "固话充值", "02088886666", "50", 4950, "电信", "固话",
         true},
        {15, QTime(18, 30, 9), "固话充值", "宽带充值", "02088887777", "100", 9850, "电信", "宽带",
         true},
    };
    // Numbers the orders 1 to 6 in array order, whatever their dates.
    int serial = 1;
    for (const SeedOrder& o : orders) {
        const QString submitted = at(o.daysAgo, o.time);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO recharge_orders (id, account, business, record_type, target, denomination,"
            " price, detail1, detail2, state, submitted_at, feedback_at)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Builds the order id from the submitted date's eight digits without dashes, a '5', then
        // the serial padded to seven digits. The first order gets its date digits followed by
        // 50000001, 16 characters in all. The bulk orders put '6' in that place, so the two sets
        // cannot share an id.
        insert.addBindValue(submitted.left(10).remove(QLatin1Char('-')) + QLatin1Char('5') +
                            QStringLiteral("%1").arg(serial++, 7, 10, QLatin1Char('0')));
        insert.addBindValue(account);
        insert.addBindValue(QString::fromUtf8(o.business));
        insert.addBindValue(QString::fromUtf8(o.recordType));
        insert.addBindValue(QString::fromUtf8(o.target));
        insert.addBindValue(QString::fromUtf8(o.denomination));
        insert.addBindValue(o.price);
        insert.addBindValue(QString::fromUtf8(o.detail1));
        insert.addBindValue(QString::fromUtf8(o.detail2));
        insert.addBindValue(o.answered ? QStringLiteral("成功") : QStringLiteral("处理中"));
        insert.addBindValue(submitted);
        // An unanswered order gets the all-zero time text as its feedback time, not an empty
        // value.
        insert.addBindValue(o.answered ? later(submitted, 3)
                                       : QStringLiteral("0000-00-00 00:00:00"));
        // On the first failed insert this returns false, and fill then skips the commit.
        if (!insert.exec())
            return false;
    }
    return true;
}

// Writes the history that is not orders through RecordStore, one add per entry: nine entries for
// demo2 in list order, then one upgrade for demo3. It runs after fill's transaction has committed,
// so these writes are outside it. It stops at the first add that fails.
bool addHistory(DemoDatabase& database)
{
    RecordStore store(&database);
    const QString demo2 = QStringLiteral("demo2");
    QList<RecordEntry> entries;
    const QString deposit1 = at(3, QTime(14, 5, 0));
    entries << RecordEntry::deposit({}, deposit1, later(deposit1, 1), QStringLiteral("支付宝扫码"),
                                    QStringLiteral("100.00"), QStringLiteral("扫码付款"));
    const QString deposit2 = at(18, QTime(10, 40, 0));
    entries << RecordEntry::deposit({}, deposit2, later(deposit2, 2), QStringLiteral("网银支付"),
                                    QStringLiteral("500.00"), QStringLiteral("网银转账"));
    entries << RecordEntry::withdrawal({}, at(6, QTime(16, 0, 0)), QStringLiteral("中国工商银行"),
                                       QStringLiteral("李娜"), QStringLiteral("6222********4455"),
                                       QStringLiteral("200.00"), QStringLiteral("已到账"),
                                       QStringLiteral("工资卡"));
    entries << RecordEntry::withdrawal({}, at(21, QTime(9, 15, 0)), QStringLiteral("中国工商银行"),
                                       QStringLiteral("李娜"), QStringLiteral("6222********4455"),
                                       QStringLiteral("50.00"), QStringLiteral("已到账"),
                                       QStringLiteral("日常支取"));
    entries << RecordEntry::verification(
        {}, QStringLiteral("身份证效验"), at(1, QTime(13, 22, 7)), QStringLiteral("王芳"),
        QStringLiteral("110101199003071234"), {}, QStringLiteral("1.50"), QStringLiteral("一致"));
    entries << RecordEntry::verification(
        {}, QStringLiteral("手机号效验"), at(4, QTime(11, 8, 40)), QStringLiteral("赵强"),
        QStringLiteral("320102198805124321"), QStringLiteral("13600001234"), QStringLiteral("2.00"),
        QStringLiteral("一致"));
    entries << RecordEntry::verification(
        {}, QStringLiteral("银行卡效验"), at(7, QTime(17, 51, 3)), QStringLiteral("孙丽"),
        QStringLiteral("440301199201015678"), QStringLiteral("6217000010012345678"),
        QStringLiteral("2.50"), QStringLiteral("不一致"));
    entries << RecordEntry::enterpriseQuery({}, at(10, QTime(9, 58, 26)),
                                            QStringLiteral("深圳市星河科技有限公司"),
                                            QStringLiteral("5.00"));
    entries << RecordEntry::levelChange({}, QStringLiteral("开通"), at(25, QTime(10, 0, 0)),
                                        QStringLiteral("个人普通版"), QStringLiteral("个人专业版"),
                                        QStringLiteral("98.00"));
    for (RecordEntry& entry : entries) {
        if (!store.add(demo2, entry))
            return false;
    }
    // The demo3 upgrade is added on its own, and only after every demo2 entry succeeded.
    RecordEntry upgrade = RecordEntry::levelChange(
        {}, QStringLiteral("升级"), at(20, QTime(15, 30, 0)), QStringLiteral("个人专业版"),
        QStringLiteral("企业标准版"), QStringLiteral("600.00"));
    return store.add(QStringLiteral("demo3"), upgrade);
}

// 10,000 orders over the last thirty days (about 333 a day), in one statement.
bool addBulkOrders(QSqlDatabase db)
{
    QSqlQuery insert(db);
    // n counts from 1 up to the bound. Each i takes today minus i % 30 days (0 to 29), so each of
    // the last thirty days, today included, gets 333 or 334 orders. Its time is (i·7)%24,
    // (i·13)%60, (i·17)%60, and its kind is k = i % 5, which gives 2000 orders per kind. For i = 1
    // this yields yesterday at 07:13:17 and k = 1: a 流量充值 of "100" priced 970, for target
    // 13900000001, with detail 1 移动.
    insert.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?),"
        " o(i, day, t, k) AS (SELECT i, date('now', 'localtime', '-' || (i % 30) || ' days'),"
        "   printf('%02d:%02d:%02d', (i * 7) % 24, (i * 13) % 60, (i * 17) % 60), i % 5 FROM n)"
        " INSERT INTO recharge_orders (id, account, business, record_type, target, denomination,"
        "  price, detail1, detail2, state, submitted_at, feedback_at)"
        " SELECT replace(day, '-', '') || '6' || printf('%07d', i), ?,"
        "  CASE k WHEN 0 THEN '话费充值' WHEN 1 THEN '流量充值' WHEN 2 THEN '油卡充值'"
        "   WHEN 3 THEN '腾讯充值' ELSE '固话充值' END,"
        "  CASE k WHEN 0 THEN '手机充值' WHEN 1 THEN '流量充值' WHEN 2 THEN '油卡充值'"
        "   WHEN 3 THEN '腾讯充值' ELSE '固话充值' END,"
        "  CASE k WHEN 2 THEN '100011320000' || printf('%07d', i) WHEN 3 THEN printf('%d', 100000 "
        "+ i)"
        "   WHEN 4 THEN '020' || printf('%08d', i) ELSE '139' || printf('%08d', i) END,"
        "  CASE k WHEN 1 THEN '100' WHEN 3 THEN '10' ELSE '50' END,"
        "  CASE k WHEN 1 THEN 970 WHEN 2 THEN 4980 WHEN 3 THEN 980 ELSE 4950 END,"
        "  CASE k WHEN 1 THEN '移动' WHEN 2 THEN '中国石油' WHEN 3 THEN 'Q币' WHEN 4 THEN '电信' "
        "ELSE '' END,"
        "  CASE k WHEN 3 THEN '220612' WHEN 4 THEN '固话' ELSE '' END,"
        "  CASE WHEN i % 50 = 0 THEN '处理中' ELSE '成功' END,"
        "  day || ' ' || t,"
        "  CASE WHEN i % 50 = 0 THEN '0000-00-00 00:00:00'"
        "   ELSE datetime(day || ' ' || t, '+2 minutes') END"
        " FROM o"));
    // The values bind in placeholder order: first the recursion's upper bound, then the account
    // that every row gets. Every fiftieth order (200 in all) stays 处理中 with the all-zero feedback
    // time. The rest get feedback two minutes after they were submitted.
    insert.addBindValue(RecordsSeed::BulkOrders);
    insert.addBindValue(RecordsSeed::bulkAccount());
    return insert.exec();
}

} // namespace

// The bulk account is added before the transaction opens, so it remains even when the order
// inserts that follow fail.
bool RecordsSeed::fill(DemoDatabase& database)
{
    AccountRecord bulk;
    bulk.name = bulkAccount();
    bulk.level = QStringLiteral("个人专业版");
    bulk.funds = 100000;
    bulk.credit = 200000;
    bulk.realName = QStringLiteral("周测");
    bulk.phone = QStringLiteral("13900000000");
    bulk.taskCount = QStringLiteral("0");
    bulk.pcShopUrl = bulk.wapShopUrl = bulk.androidAppUrl = bulk.iosAppUrl = QStringLiteral("无");
    bulk.registeredOn = QStringLiteral("2024-01-01");
    bulk.signInAmount = QStringLiteral("0.00");
    bulk.signInStatAmount = QStringLiteral("0");
    bulk.signInStatNote = QStringLiteral("无");
    if (!database.addAccount(bulk, DemoSeed::loginPassword(), DemoSeed::payPassword()))
        return false;

    // The false argument fetches the named connection without opening it. The transaction and both
    // order inserts run on that same connection. Because of the short-circuit, the commit is
    // reached only when both inserts succeeded.
    QSqlDatabase db = QSqlDatabase::database(database.connectionName(), false);
    SqlTransaction transaction(db);
    if (!transaction.isOpen() || !addOrders(db, QStringLiteral("demo2")) || !addBulkOrders(db) ||
        !transaction.commit())
        return false;
    return addHistory(database);
}

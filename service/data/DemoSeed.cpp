/*
 * Writes the first-start data: five accounts built in memory, one per level, each stored with the
 * shared login and pay passwords. Accounts marked with an avatar also get a picture, and the
 * voucher and record seeds follow. open() runs this only when the accounts table is empty, so
 * later starts keep whatever the data file holds. Each step returns false at its first failure,
 * and the steps after it are skipped.
 */
#include "data/DemoSeed.h"

#include "data/RecordsSeed.h"
#include "pictures/AvatarPainter.h"
#include "stores/DemoDatabase.h"
#include "stores/MembershipStore.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>

namespace {

// Joins a path onto the fixed local base used for the shop and app links.
QString shop(const QString& path)
{
    return QStringLiteral("http://127.0.0.1/") + path;
}

// Fields not set here keep whatever AccountRecord gives them by default.
QList<AccountRecord> accounts()
{
    // The text written into each link field that an account does not have.
    const QString none = QStringLiteral("无");
    QList<AccountRecord> list;

    // Personal basic level, no bank card, very little credit: the credit checks refuse
    // most orders. Manual sign-in, not yet taken today.
    AccountRecord a;
    a.name = QStringLiteral("demo1");
    a.level = QStringLiteral("个人普通版");
    a.funds = 70000;
    a.credit = 500;
    a.realName = QStringLiteral("王小明");
    a.phone = QStringLiteral("13812345678");
    a.signInAvailable = true;
    a.signInCount = 3;
    // In every record, signInIncome is signInCount times signInAmount in hundredths: 3 × 0.25 =
    // 0.75 is stored as 75, and demo2's 28 × 0.35 = 9.80 is stored as 980.
    a.signInIncome = 75;
    a.signInAmount = QStringLiteral("0.25");
    a.taskCount = QStringLiteral("0");
    // The chained assignment sets all four link fields to the same text.
    a.pcShopUrl = a.wapShopUrl = a.androidAppUrl = a.iosAppUrl = none;
    a.registeredOn = QStringLiteral("2024-03-15");
    a.signInStatAmount = QStringLiteral("0.25");
    a.signInStatNote = QStringLiteral("2024-06-02");
    a.mood = QStringLiteral("今天也要加油！");
    a.contactName = QStringLiteral("客服小美");
    a.contact = QStringLiteral("800012345");
    list << a;

    // Personal professional level with a bound card and an avatar; manual sign-in, taken today.
    AccountRecord b;
    b.name = QStringLiteral("demo2");
    b.level = QStringLiteral("个人专业版");
    b.funds = 258050;
    b.credit = 50000;
    b.realName = QStringLiteral("李娜");
    b.phone = QStringLiteral("13987654321");
    b.bankName = QStringLiteral("中国工商银行");
    // Each seeded card number is 16 to 19 digits, and its first six digits are in
    // BankCardCatalog's table, so lookUp() finds a kind and a bank for it; this one starts 622202.
    b.bankCard = QStringLiteral("6222021001122334455");
    b.bankRemark = QStringLiteral("工资卡");
    b.signInAvailable = true;
    b.signedInToday = true;
    b.signInCount = 28;
    b.signInIncome = 980;
    b.signInAmount = QStringLiteral("0.35");
    // The task codes are joined with '#' into one string.
    b.taskCodes = QStringLiteral("VDQ300A8K2#VDQ300B7M5");
    b.taskCount = QStringLiteral("0");
    b.pcShopUrl = b.wapShopUrl = b.androidAppUrl = b.iosAppUrl = none;
    b.registeredOn = QStringLiteral("2023-11-02");
    b.signInStatAmount = QStringLiteral("0.50");
    b.signInStatNote = QStringLiteral("2024-01-01");
    b.mood = QStringLiteral("生活明朗，万物可爱");
    b.contactName = QStringLiteral("客服小美");
    b.contact = QStringLiteral("800012345");
    b.hasAvatar = true;
    list << b;

    // Enterprise standard: a pending withdrawal and a pending order; automatic sign-in, taken.
    AccountRecord c;
    c.name = QStringLiteral("demo3");
    c.level = QStringLiteral("企业标准版");
    c.funds = 1000000;
    c.frozen = 9850;
    c.withdrawing = 20000;
    // Computed at seed time as the next day at a fixed hour, so the withdrawal is still pending
    // right after the first start. Later starts skip seeding, so the stored value stays as
    // written.
    c.withdrawalDue = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) +
                      QStringLiteral(" 18:00:00");
    c.credit = 150000;
    c.realName = QStringLiteral("张伟");
    c.phone = QStringLiteral("13700001111");
    c.bankName = QStringLiteral("中国建设银行");
    c.bankCard = QStringLiteral("6217000010012345678");
    c.bankRemark = QStringLiteral("公司结算卡");
    c.signInAvailable = true;
    c.signedInToday = true;
    c.autoSignIn = true;
    c.signInCount = 120;
    c.signInIncome = 6000;
    c.signInAmount = QStringLiteral("0.50");
    c.taskCodes = QStringLiteral("VDQ300C3P9#VDQ300D6R1");
    c.taskCount = QStringLiteral("12");
    // Higher levels fill more link fields with shop() links; demo5 fills all four.
    c.pcShopUrl = shop(QStringLiteral("shop/demo3/"));
    c.wapShopUrl = c.androidAppUrl = c.iosAppUrl = none;
    c.registeredOn = QStringLiteral("2022-08-20");
    c.signInStatAmount = QStringLiteral("1.20");
    c.signInStatNote = QStringLiteral("2023-12-12");
    c.mood = QStringLiteral("诚信经营，用心服务");
    c.contactName = QStringLiteral("企业客服专员小周");
    c.contact = QStringLiteral("800023456");
    list << c;

    // Enterprise custom: automatic sign-in not yet done today; the web tools are locked.
    AccountRecord d;
    d.name = QStringLiteral("demo4");
    d.level = QStringLiteral("企业定制版");
    d.funds = 500000;
    d.credit = 80000;
    d.realName = QStringLiteral("刘洋");
    d.phone = QStringLiteral("15811112222");
    d.bankName = QStringLiteral("招商银行");
    d.bankCard = QStringLiteral("6225880011223344");
    d.bankRemark = QStringLiteral("备用卡");
    d.signInAvailable = true;
    d.autoSignIn = true;
    d.toolsLocked = true;
    d.signInCount = 45;
    d.signInIncome = 2250;
    d.signInAmount = QStringLiteral("0.50");
    d.taskCodes = QStringLiteral("VDQ300E2T4#VDQ300F8W6");
    d.taskCount = QStringLiteral("87");
    d.pcShopUrl = shop(QStringLiteral("shop/demo4/"));
    d.wapShopUrl = shop(QStringLiteral("wap/demo4/"));
    d.androidAppUrl = d.iosAppUrl = none;
    d.registeredOn = QStringLiteral("2023-02-14");
    d.signInStatAmount = QStringLiteral("0.80");
    d.signInStatNote = QStringLiteral("2023-09-30");
    d.mood = QStringLiteral("定制服务，专属体验");
    d.contactName = QStringLiteral("企业客服专员小周");
    d.contact = QStringLiteral("800023456");
    list << d;

    // Enterprise flagship: everything built, credit being transferred out, no sign-in today.
    AccountRecord e;
    e.name = QStringLiteral("demo5");
    e.level = QStringLiteral("企业旗舰版");
    e.funds = 5000000;
    e.credit = 500000;
    e.outgoing = 5000;
    e.realName = QStringLiteral("陈静");
    e.phone = QStringLiteral("18699998888");
    e.bankName = QStringLiteral("中国银行");
    e.bankCard = QStringLiteral("6013820012345678901");
    e.bankRemark = QStringLiteral("对公账户");
    // The only seeded account without sign-in available.
    e.signInAvailable = false;
    e.signInCount = 365;
    e.signInIncome = 25550;
    e.signInAmount = QStringLiteral("0.70");
    e.taskCodes = QStringLiteral("VDQ300G5Y7#VDQ300H1Z3");
    e.taskCount = QStringLiteral("998");
    e.pcShopUrl = shop(QStringLiteral("shop/demo5/"));
    e.wapShopUrl = shop(QStringLiteral("wap/demo5/"));
    e.androidAppUrl = shop(QStringLiteral("app/demo5.apk"));
    e.iosAppUrl = shop(QStringLiteral("app/demo5.ipa"));
    e.registeredOn = QStringLiteral("2021-01-05");
    e.signInStatAmount = QStringLiteral("2.10");
    e.signInStatNote = QStringLiteral("2022-11-11");
    e.mood = QStringLiteral("旗舰品质，一路同行");
    e.contactName = QStringLiteral("VIP客户经理陈经理");
    e.contact = QStringLiteral("800034567");
    list << e;

    return list;
}

} // namespace

bool DemoSeed::fill(DemoDatabase& database)
{
    for (const AccountRecord& account : accounts()) {
        // A failed insert returns false at once, and the remaining accounts and the later seeds
        // are not written.
        if (!database.addAccount(account, loginPassword(), payPassword()))
            return false;
        // Only demo2 sets hasAvatar. Its picture is painted from two fixed colours and stored
        // under the account name.
        if (account.hasAvatar &&
            !database.storeAvatar(account.name,
                                  AvatarPainter::png(QColor(0, 136, 255), QColor(255, 255, 255))))
            return false;
    }
    // Vouchers and sign-in history; the accounts' sign-in figures follow that history.
    return MembershipStore::seed(database) && RecordsSeed::fill(database);
}

bool DemoSeed::open(DemoDatabase& database, const QString& path, bool reset)
{
    // reset is passed through to DemoDatabase::open unchanged.
    if (!database.open(path, reset))
        return false;
    QSqlQuery count(database.connection());
    // A failed query or a missing row is reported as failure, so seeding is not attempted on a
    // table that could not be counted.
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM accounts")) || !count.next())
        return false;
    // Short-circuit: fill() runs only when the count is 0.
    return count.value(0).toInt() > 0 || fill(database);
}

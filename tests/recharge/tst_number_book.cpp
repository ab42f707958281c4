// The number book without views: what an accepted order leaves in it, naming, removing and
// clearing, and that it is kept in a file of the account's own across a restart.
#include "recharge/core/NumberBook.h"
#include "recharge/core/NumberBookModel.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using Family = NumberBook::Family;

// Tests the number book on its own, without views. It checks which entries recordOrder leaves in
// each family, how names, removals and clearing are written through to the account's file, the cap
// per family, the face texts, the list model built on the book, and how file names are formed.
class NumberBookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keptAcrossRestartPerAccount();
    void namesRemovalsAndClearingAreKept();
    void newestFirstAndOneEntryPerNumber();
    void oldestUnnamedNumberGoesFirst();
    void faceTexts_data();
    void faceTexts();
    void modelOffersTheNumber();
    void fileNameNeverFollowsTheAccountName();
    void loggedOutBookKeepsNothing();

private:
    // A fixed start time plus whole minutes. For example, at(2) is two minutes after at(0), which
    // lets the tests order entries by lastUsed without reading the clock.
    static QDateTime at(int minute)
    {
        return QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(60 * minute);
    }
};

void NumberBookTest::initTestCase()
{
    // Test mode makes QStandardPaths point at test locations, so the book's files never land in
    // the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
}

void NumberBookTest::init()
{
    // Removing the numbers folder before each test means every test starts with no saved book.
    // loggedOutBookKeepsNothing relies on this when it checks that the folder does not exist.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/numbers"))
        .removeRecursively();
}

void NumberBookTest::keptAcrossRestartPerAccount()
{
    {
        NumberBook book;
        book.open(QStringLiteral("alice"));
        book.recordOrder(QStringLiteral("话费充值"), QStringLiteral("13800138000"),
                         QStringLiteral("北京 移动运营商"), QStringLiteral("100元"), at(0));
        book.recordOrder(QStringLiteral("油卡充值"), QStringLiteral("9000000000000001"),
                         QStringLiteral("中国石油"), QStringLiteral("500元"), at(1));
        // Opening a second account on the same object switches to that account's entries. The
        // first account's numbers do not show.
        book.open(QStringLiteral("bob"));
        QVERIFY(book.entries(Family::Mobile).isEmpty());
        book.recordOrder(QStringLiteral("流量充值"), QStringLiteral("13900139000"),
                         QStringLiteral("上海 联通运营商"), QStringLiteral("1G"), at(2));
    }
    // A new program run reads each account's own numbers.
    NumberBook again;
    again.open(QStringLiteral("alice"));
    const QList<NumberBookEntry> mobile = again.entries(Family::Mobile);
    QCOMPARE(mobile.size(), 1);
    QCOMPARE(mobile[0].number, QStringLiteral("13800138000"));
    QCOMPARE(mobile[0].carrierLine, QStringLiteral("北京 移动运营商"));
    QCOMPARE(mobile[0].faceText, QStringLiteral("100元"));
    QCOMPARE(mobile[0].kind, QStringLiteral("话费充值"));
    QCOMPARE(mobile[0].lastUsed, at(0));
    // A fuel card goes to its own family, so one account can hold entries in several families at
    // once.
    QCOMPARE(again.entries(Family::Fuel).size(), 1);
    QVERIFY(again.entries(Family::Landline).isEmpty());

    again.open(QStringLiteral("bob"));
    QCOMPARE(again.entries(Family::Mobile).size(), 1);
    QCOMPARE(again.entries(Family::Mobile)[0].number, QStringLiteral("13900139000"));
    QVERIFY(again.entries(Family::Fuel).isEmpty());
    QVERIFY(NumberBook::fileOf(QStringLiteral("alice")) !=
            NumberBook::fileOf(QStringLiteral("bob")));
}

void NumberBookTest::namesRemovalsAndClearingAreKept()
{
    NumberBook book;
    book.open(QStringLiteral("alice"));
    book.recordOrder(QStringLiteral("话费充值"), QStringLiteral("13800138000"), QString(),
                     QStringLiteral("100元"), at(0));
    book.recordOrder(QStringLiteral("话费充值"), QStringLiteral("13700137000"), QString(),
                     QStringLiteral("50元"), at(1));
    // The leading and trailing blanks of the name are trimmed. The separate reread below finds
    // "妈妈", which shows that setName and remove both write to the file straight away.
    book.setName(Family::Mobile, QStringLiteral("13800138000"), QStringLiteral(" 妈妈 "));
    book.remove(Family::Mobile, QStringLiteral("13700137000"));
    {
        NumberBook reread;
        reread.open(QStringLiteral("alice"));
        const QList<NumberBookEntry> mobile = reread.entries(Family::Mobile);
        QCOMPARE(mobile.size(), 1);
        QCOMPARE(mobile[0].name, QStringLiteral("妈妈"));
    }
    // A later order keeps the name and the line it had.
    book.recordOrder(QStringLiteral("流量充值"), QStringLiteral("13800138000"), QString(),
                     QStringLiteral("2G"), at(5));
    QCOMPARE(book.entries(Family::Mobile)[0].name, QStringLiteral("妈妈"));
    QCOMPARE(book.entries(Family::Mobile)[0].faceText, QStringLiteral("2G"));

    // clear() also empties the file, since a fresh book opened on the same account reads nothing.
    book.clear();
    NumberBook reread;
    reread.open(QStringLiteral("alice"));
    QVERIFY(reread.entries(Family::Mobile).isEmpty());
}

// Entries come newest first. Recording a number again moves its single entry to the front and
// replaces its face text: "021-88888888" appears once, with "30元".
void NumberBookTest::newestFirstAndOneEntryPerNumber()
{
    NumberBook book;
    book.open(QStringLiteral("alice"));
    book.recordOrder(QStringLiteral("固话充值"), QStringLiteral("021-88888888"),
                     QStringLiteral("电信 固话"), QStringLiteral("100元"), at(0));
    book.recordOrder(QStringLiteral("固话充值"), QStringLiteral("010-66666666"),
                     QStringLiteral("联通 宽带"), QStringLiteral("50元"), at(1));
    book.recordOrder(QStringLiteral("固话充值"), QStringLiteral("021-88888888"),
                     QStringLiteral("电信 固话"), QStringLiteral("30元"), at(2));
    const QList<NumberBookEntry> landline = book.entries(Family::Landline);
    QCOMPARE(landline.size(), 2);
    QCOMPARE(landline[0].number, QStringLiteral("021-88888888"));
    QCOMPARE(landline[0].faceText, QStringLiteral("30元"));
    QCOMPARE(landline[1].number, QStringLiteral("010-66666666"));
    // A kind that is not a recharge leaves nothing.
    book.recordOrder(QStringLiteral("身份证查询"), QStringLiteral("110101"), QString(), QString(),
                     at(3));
    QCOMPARE(book.entries(Family::Mobile).size(), 0);
}

// With one named number and MaxPerFamily newer unnamed numbers, there are MaxPerFamily + 1 entries
// for MaxPerFamily places. The one dropped is 20001, the oldest unnamed number, not the older
// named 10000. So 10000 stays last and 20002 comes just before it.
void NumberBookTest::oldestUnnamedNumberGoesFirst()
{
    NumberBook book;
    book.open(QStringLiteral("alice"));
    book.recordOrder(QStringLiteral("腾讯充值"), QStringLiteral("10000"), QString(),
                     QStringLiteral("2个"), at(0));
    book.setName(Family::Tencent, QStringLiteral("10000"), QStringLiteral("老号"));
    for (int index = 1; index <= NumberBook::MaxPerFamily; ++index)
        book.recordOrder(QStringLiteral("腾讯充值"), QString::number(20000 + index), QString(),
                         QStringLiteral("2个"), at(index));
    const QList<NumberBookEntry> qq = book.entries(Family::Tencent);
    QCOMPARE(qq.size(), NumberBook::MaxPerFamily);
    QCOMPARE(qq.last().number, QStringLiteral("10000"));
    QCOMPARE(qq[qq.size() - 2].number, QStringLiteral("20002"));
}

// Credit, fuel and landline values get "元". Data values become "500M", "1G" for "1" and "2G" for
// "2048". The "Q币充值" product gives the value plus "个". Any other product gives the product name, a
// space, the value and "月".
void NumberBookTest::faceTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("text");
    QTest::newRow("credit") << "话费充值"
                            << "100"
                            << ""
                            << "100元";
    QTest::newRow("data MB") << "流量充值"
                             << "500"
                             << ""
                             << "500M";
    QTest::newRow("data 1G") << "流量充值"
                             << "1"
                             << ""
                             << "1G";
    QTest::newRow("data 2G") << "流量充值"
                             << "2048"
                             << ""
                             << "2G";
    QTest::newRow("Q coins") << "腾讯充值"
                             << "10"
                             << "Q币充值"
                             << "10个";
    QTest::newRow("product") << "腾讯充值"
                             << "3"
                             << "QQ黄钻10元直充"
                             << "QQ黄钻10元直充 3月";
    QTest::newRow("fuel") << "油卡充值"
                          << "1000"
                          << ""
                          << "1000元";
    QTest::newRow("landline") << "固话充值"
                              << "30"
                              << ""
                              << "30元";
}

void NumberBookTest::faceTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, product);
    QFETCH(QString, text);
    QCOMPARE(NumberBook::faceText(kind, value, product), text);
}

// The model follows the book without being reset. rowCount changes after recordOrder and goes back
// to 0 after close(). EditRole gives the bare number. DisplayRole gives the number, two spaces,
// then the name, the carrier line and "上次" with the face text, joined by " · ".
void NumberBookTest::modelOffersTheNumber()
{
    NumberBook book;
    book.open(QStringLiteral("alice"));
    NumberBookModel model(book, Family::Mobile);
    QCOMPARE(model.rowCount(), 0);
    book.recordOrder(QStringLiteral("话费充值"), QStringLiteral("13800138000"),
                     QStringLiteral("北京 移动运营商"), QStringLiteral("100元"), at(0));
    book.setName(Family::Mobile, QStringLiteral("13800138000"), QStringLiteral("妈妈"));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, Qt::EditRole).toString(), QStringLiteral("13800138000"));
    QCOMPARE(model.data(first, Qt::DisplayRole).toString(),
             QStringLiteral("13800138000  妈妈 · 北京 移动运营商 · 上次 100元"));
    book.close();
    QCOMPARE(model.rowCount(), 0);
}

// Account names with "..", slashes or non-ASCII characters still map to a ".json" file directly
// inside the numbers folder, never to a path built from the name.
void NumberBookTest::fileNameNeverFollowsTheAccountName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                           QStringLiteral("/numbers");
    for (const QString& account :
         {QStringLiteral("../../etc/passwd"), QStringLiteral("a/b"), QStringLiteral("用户")}) {
        const QFileInfo file(NumberBook::fileOf(account));
        QCOMPARE(file.absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(file.fileName().endsWith(QStringLiteral(".json")));
    }
}

// A book that was never opened ignores recordOrder. It keeps no entry, emits no changed signal and
// creates no folder.
void NumberBookTest::loggedOutBookKeepsNothing()
{
    NumberBook book;
    QSignalSpy changed(&book, &NumberBook::changed);
    book.recordOrder(QStringLiteral("话费充值"), QStringLiteral("13800138000"), QString(),
                     QStringLiteral("100元"), at(0));
    QVERIFY(book.entries(Family::Mobile).isEmpty());
    QCOMPARE(changed.count(), 0);
    QVERIFY(!QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                  QStringLiteral("/numbers"))
                 .exists());
}

QTEST_GUILESS_MAIN(NumberBookTest)
#include "tst_number_book.moc"

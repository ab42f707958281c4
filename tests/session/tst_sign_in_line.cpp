/*
 * Checks the sign-in line as a pure function of four inputs: whether sign-in is available, whether
 * it was taken today, whether it is automatic, and the amount text. Each data row gives the
 * expected ending appended to a fixed lead-in, the expected text width, whether a claim is
 * offered, and the amount as shown. The rows pin down which ending each input combination selects,
 * where tiny, zero, non-numeric and negative amounts are shown as "0", and when a claim is
 * withheld.
 */
#include "session/core/SignInLine.h"

#include <QTest>

// The sign-in line, as a pure rule: its text, width, amount and whether there is one to claim.
class tst_sign_in_line : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInLine_data();
    void signInLine();
};

void tst_sign_in_line::signInLine_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("canClaim");
    QTest::addColumn<QString>("shownAmount");

    // The four possible endings. Each gets its own expected width: 460 for both taken endings, 471
    // for the pending automatic one and 465 for the manual one.
    const QString autoTaken = QStringLiteral("您今日已自动签到领取");
    const QString manualTaken = QStringLiteral("您今日已手动签到领取");
    const QString autoPending = QStringLiteral("今日9点前将自动签到领取");
    const QString manual = QStringLiteral("您当前共可手动签到领取");

    QTest::newRow("taken automatically")
        << true << true << true << "0.35" << autoTaken << 460 << false << "0.35";
    QTest::newRow("taken by hand")
        << true << true << false << "0.35" << manualTaken << 460 << false << "0.35";
    QTest::newRow("automatic, pending")
        << true << false << true << "0.35" << autoPending << 471 << false << "0.35";
    // This is the only combination whose row expects a claim: available, not taken today, not
    // automatic, with an amount above the tolerance.
    QTest::newRow("by hand, open")
        << true << false << false << "0.35" << manual << 465 << true << "0.35";
    // When sign-in is not available, the manual ending is expected even if today and automatic are
    // both set, as the next row shows.
    QTest::newRow("not available")
        << false << false << false << "0.35" << manual << 465 << false << "0.35";
    QTest::newRow("not available, taken")
        << false << true << true << "0.35" << manual << 465 << false << "0.35";
    // These rows mark the tolerance. 0.00000001 and 0.0000001 are both shown as "0" with no claim,
    // while 0.0000002 is kept as written and can be claimed.
    QTest::newRow("tiny amount") << true << false << false << "0.00000001" << manual << 465 << false
                                 << "0";
    QTest::newRow("amount at tolerance")
        << true << false << false << "0.0000001" << manual << 465 << false << "0";
    QTest::newRow("amount just above")
        << true << false << false << "0.0000002" << manual << 465 << true << "0.0000002";
    QTest::newRow("zero") << true << false << false << "0.00" << manual << 465 << false << "0";
    // A non-numeric or negative amount is expected to read as "0" and to block the claim, the same
    // as zero.
    QTest::newRow("not a number") << true << false << false << "无" << manual << 465 << false
                                  << "0";
    QTest::newRow("negative") << true << false << false << "-1" << manual << 465 << false << "0";
}

void tst_sign_in_line::signInLine()
{
    QFETCH(bool, available);
    QFETCH(bool, today);
    QFETCH(bool, automatic);
    QFETCH(QString, amount);
    QFETCH(QString, ending);
    QFETCH(int, width);
    QFETCH(bool, canClaim);
    QFETCH(QString, shownAmount);

    const SignInLine line = SignInLine::of(available, today, automatic, amount);
    QCOMPARE(line.text,
             QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，") + ending);
    QCOMPARE(line.textWidth, width);
    QCOMPARE(line.canClaim, canClaim);
    QCOMPARE(line.amount, shownAmount);
    // amountText() is expected to be the shown amount followed by a space and the unit suffix, so
    // "0" becomes "0 信用点/元".
    QCOMPARE(line.amountText(), shownAmount + QStringLiteral(" 信用点/元"));
}

QTEST_APPLESS_MAIN(tst_sign_in_line)
#include "tst_sign_in_line.moc"

// The funds rules without a window: typed amounts, the withdrawal and transfer checks and
// how each exchange reads its replies.

#include "funds/core/BindCardExchange.h"
#include "funds/core/CardLookupExchange.h"
#include "funds/core/CreditTransferExchange.h"
#include "funds/core/FundsAmount.h"
#include "funds/core/TopUpExchange.h"
#include "funds/core/TransferRules.h"
#include "funds/core/WithdrawExchange.h"
#include "funds/core/WithdrawalRules.h"
#include "protocol/ServiceClient.h"

#include <QtTest>

// Every enum used as a data-table column must be registered as a metatype; without it, neither
// QTest::addColumn nor QFETCH can store or read the value.
Q_DECLARE_METATYPE(WithdrawalRules::Refusal)
Q_DECLARE_METATYPE(TransferRules::Refusal)
Q_DECLARE_METATYPE(TransferRules::Direction)
Q_DECLARE_METATYPE(TopUpOutcome::Kind)
Q_DECLARE_METATYPE(CardLookupOutcome::Kind)

namespace {

// Builds a ServiceReply with only its text set, so each judge below reads the reply as it would
// arrive with every other field left at its default.
ServiceReply reply(const QString& text)
{
    ServiceReply r;
    r.text = text;
    return r;
}

} // namespace

// Each pair of slots is a table and its runner: the _data slot adds named rows, and QtTest then
// calls the matching slot once per row, where QFETCH reads that row's columns by name and type.
class TestFundsCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalized_data();
    void normalized();
    void withdrawalChecks_data();
    void withdrawalChecks();
    void transferChecks_data();
    void transferChecks();
    void topUpReplies_data();
    void topUpReplies();
    void cardLookupReplies_data();
    void cardLookupReplies();
    void balanceReplies();
};

// The rows fix how typed text becomes a two-decimal amount. The sign is dropped (-50 gives 50.00),
// and rounding is half-up in decimal, so 1.005 gives 1.01 rather than the 1.00 that rounding the
// nearest binary double would give. A leading number is kept and the rest ignored, and leading
// blanks are skipped. Text that cannot be read, is infinite, or is too large for the field (1e300,
// 1e16) gives 0.00.
void TestFundsCore::normalized_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("negative") << "-50"
                              << "50.00";
    QTest::newRow("three decimals up") << "12.345"
                                       << "12.35";
    QTest::newRow("three decimals down") << "12.344"
                                         << "12.34";
    QTest::newRow("binary half") << "1.005"
                                 << "1.01";
    QTest::newRow("leading number") << "88元"
                                    << "88.00";
    QTest::newRow("blanks first") << "  7.5"
                                  << "7.50";
    QTest::newRow("not a number") << "abc"
                                  << "0.00";
    QTest::newRow("zero") << "0"
                          << "0.00";
    QTest::newRow("below a cent") << "0.004"
                                  << "0.00";
    QTest::newRow("nan") << "nan"
                         << "0.00";
    QTest::newRow("inf") << "-inf"
                         << "0.00";
    QTest::newRow("huge exponent") << "1e300"
                                   << "0.00";
    QTest::newRow("two thousand million") << "2000000000"
                                          << "2000000000.00";
    QTest::newRow("above a thousand million, cents kept") << "1000000000.01"
                                                          << "1000000000.01";
    // 9999999999999.99 keeps its cents exactly, and 9999999999999998 is the largest value shown
    // that survives, while 1e16 already falls back to 0.00.
    QTest::newRow("cents exact") << "9999999999999.99"
                                 << "9999999999999.99";
    QTest::newRow("near the largest kept") << "9999999999999998"
                                           << "9999999999999998.00";
    QTest::newRow("too long for the field") << "1e16"
                                            << "0.00";
    // A hexadecimal prefix is read as a number, so 0x10 becomes 16.00.
    QTest::newRow("hexadecimal") << "0x10"
                                 << "16.00";
}

void TestFundsCore::normalized()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(FundsAmount::normalized(typed), written);
    // positive() must agree with normalized(): it is true exactly when the written form is not
    // 0.00, so 0.004, which rounds to 0.00, is not positive.
    QCOMPARE(FundsAmount::positive(typed), written != QLatin1String("0.00"));
    // Normalising twice changes nothing.
    QCOMPARE(FundsAmount::normalized(written), written);
}

// The rows fix both the limits and which refusal wins when several apply. Both limits are
// inclusive: 100 and 30000 pass, 99.99 and 30000.01 do not. With a balance of 20 and an amount of
// 50, the result is AboveBalance rather than BelowMinimum, so the balance is compared before the
// minimum.
void TestFundsCore::withdrawalChecks_data()
{
    using R = WithdrawalRules::Refusal;
    QTest::addColumn<QString>("card");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("withdrawing");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("payPassword");
    QTest::addColumn<R>("refusal");

    const QString card = QStringLiteral("6222021234567890");
    QTest::newRow("100") << card << 500.0 << 0.0 << "100"
                         << "pw" << R::None;
    QTest::newRow("30,000") << card << 40000.0 << 0.0 << "30000"
                            << "pw" << R::None;
    QTest::newRow("the whole balance") << card << 150.25 << 0.0 << "150.25"
                                       << "pw" << R::None;
    QTest::newRow("99.99") << card << 500.0 << 0.0 << "99.99"
                           << "pw" << R::BelowMinimum;
    QTest::newRow("30,000.01") << card << 40000.0 << 0.0 << "30000.01"
                               << "pw" << R::AboveMaximum;
    QTest::newRow("balance before minimum") << card << 20.0 << 0.0 << "50"
                                            << "pw" << R::AboveBalance;
    QTest::newRow("150 of 120") << card << 120.0 << 0.0 << "150"
                                << "pw" << R::AboveBalance;
    // -150 is accepted just as 150 would be: the amount is taken by its size, not its sign.
    QTest::newRow("negative typed") << card << 500.0 << 0.0 << "-150"
                                    << "pw" << R::None;
    // Every other field here is empty or pending, yet the result is NoCard, so the card is checked
    // before anything else.
    QTest::newRow("no card first") << "" << 0.0 << 200.0 << ""
                                   << "" << R::NoCard;
    // Empty text gives BadAmount, the same refusal as the exact text "0" in the next row.
    QTest::newRow("empty amount") << card << 500.0 << 0.0 << ""
                                  << "pw" << R::BadAmount;
    QTest::newRow("zero") << card << 500.0 << 0.0 << "0"
                          << "pw" << R::BadAmount;
    // Only "0" itself: any other text is money, and no money is below the minimum.
    QTest::newRow("normalised zero") << card << 500.0 << 0.0 << "0.00"
                                     << "pw" << R::BelowMinimum;
    // "nan" is not read as zero here; it is refused as BelowMinimum, unlike the transfer check
    // below, where inf gives NoAmount.
    QTest::newRow("nan") << card << 500.0 << 0.0 << "nan"
                         << "pw" << R::BelowMinimum;
    // An amount far above any balance is that amount, not zero.
    QTest::newRow("2,000,000,000") << card << 2581.75 << 0.0 << "2000000000"
                                   << "pw" << R::AboveBalance;
    QTest::newRow("2,000,000,000 as written back") << card << 2581.75 << 0.0 << "2000000000.00"
                                                   << "pw" << R::AboveBalance;
    // With 200 already being withdrawn, a new request is refused even though amount and balance
    // would allow it.
    QTest::newRow("pending") << card << 500.0 << 200.0 << "100"
                             << "pw" << R::Pending;
    // A pending sum of 0.00000001 counts as nothing, so pending money is compared against a
    // tolerance rather than against exact zero.
    QTest::newRow("pending below tolerance") << card << 500.0 << 0.00000001 << "100"
                                             << "pw" << R::None;
    // With card, amount and balance all valid, an empty pay password alone gives NoPayPassword.
    QTest::newRow("no pay password") << card << 500.0 << 0.0 << "100"
                                     << "" << R::NoPayPassword;
}

void TestFundsCore::withdrawalChecks()
{
    QFETCH(QString, card);
    QFETCH(double, balance);
    QFETCH(double, withdrawing);
    QFETCH(QString, amount);
    QFETCH(QString, payPassword);
    QFETCH(WithdrawalRules::Refusal, refusal);
    // The braces fill the request positionally: card, balance, pending, amount, pay password. Two
    // swapped double or QString columns would still compile, so the order matters.
    QCOMPARE(WithdrawalRules::check({card, balance, withdrawing, amount, payPassword}), refusal);
}

// Transfers in must be at least 50.00 and may equal the available amount (50 of 50 passes, 60 of
// 55 does not). Transfers out show no minimum: 0.5 of 1.0 passes. Empty text, "0" and "inf" all
// give NoAmount, and -80 is taken by its size.
void TestFundsCore::transferChecks_data()
{
    using R = TransferRules::Refusal;
    using D = TransferRules::Direction;
    QTest::addColumn<D>("direction");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("available");
    QTest::addColumn<R>("refusal");

    QTest::newRow("in 50 of 50") << D::In << "50" << 50.0 << R::None;
    QTest::newRow("in 49.99") << D::In << "49.99" << 500.0 << R::BelowMinimum;
    QTest::newRow("in 60 of 55") << D::In << "60" << 55.0 << R::AboveBalance;
    QTest::newRow("in -80") << D::In << "-80" << 100.0 << R::None;
    QTest::newRow("in empty") << D::In << "" << 100.0 << R::NoAmount;
    QTest::newRow("in zero") << D::In << "0" << 100.0 << R::NoAmount;
    QTest::newRow("out 0.5") << D::Out << "0.5" << 1.0 << R::None;
    QTest::newRow("out above the credit") << D::Out << "1.01" << 1.0 << R::AboveBalance;
    QTest::newRow("out inf") << D::Out << "inf" << 1e12 << R::NoAmount;
    // The large-amount rule holds for transfers too, in both directions and with or without the
    // written-back .00, so 2000000000 exceeds 2581.75 and 600.
    QTest::newRow("in 2,000,000,000") << D::In << "2000000000.00" << 2581.75 << R::AboveBalance;
    QTest::newRow("out 2,000,000,000") << D::Out << "2000000000" << 600.0 << R::AboveBalance;
}

void TestFundsCore::transferChecks()
{
    QFETCH(TransferRules::Direction, direction);
    QFETCH(QString, amount);
    QFETCH(double, available);
    QFETCH(TransferRules::Refusal, refusal);
    QCOMPARE(TransferRules::check(direction, amount, available), refusal);
}

// Replies are split on "#<>#". For a QR method, a reply that is a link gives QrLink with that
// link. For a browser method, only exactly two items give BrowserLink, with the second item as the
// link even when the first is empty; one or three items give Other. The maintenance text wins for
// either kind of method, and an empty reply is NetworkFailure whatever the method.
void TestFundsCore::topUpReplies_data()
{
    using K = TopUpOutcome::Kind;
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("text");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("link");

    QTest::newRow("weixin link") << "weixin"
                                 << "http://pay/x?o=1" << K::QrLink << "http://pay/x?o=1";
    // A "成功" reply with items but no link, for a QR method, counts as a refusal by the service,
    // and the link stays empty.
    QTest::newRow("qq, no link") << "qq"
                                 << "成功#<>#a" << K::ServiceRefusal << "";
    QTest::newRow("maintenance") << "qq"
                                 << "维护" << K::Maintenance << "";
    QTest::newRow("maintenance, browser") << "kuaijie"
                                          << "维护" << K::Maintenance << "";
    QTest::newRow("kuaijie two items") << "kuaijie"
                                       << "x#<>#http://pay/1" << K::BrowserLink << "http://pay/1";
    QTest::newRow("zhifubao two items") << "zhifubao"
                                        << "#<>#http://pay/2" << K::BrowserLink << "http://pay/2";
    QTest::newRow("kuaijie one item") << "kuaijie"
                                      << "http://pay/1" << K::Other << "";
    QTest::newRow("kuaijie three items") << "kuaijie"
                                         << "a#<>#b#<>#c" << K::Other << "";
    QTest::newRow("empty") << "weixin"
                           << "" << K::NetworkFailure << "";
}

void TestFundsCore::topUpReplies()
{
    QFETCH(QString, method);
    QFETCH(QString, text);
    QFETCH(TopUpOutcome::Kind, kind);
    QFETCH(QString, link);
    // judge needs the method because the same reply text is read differently for QR and browser
    // methods.
    const TopUpOutcome outcome = TopUpExchange::judge(method, reply(text));
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.link, link);
}

// Only the exact phrase "不是正确的的银行卡号" gives NotACardNumber. The same phrase inside longer text,
// like "暂无记录" and "未能识别的银行卡号", gives Unidentified with notFoundNotice set, while other unknown
// text such as "稍后再试" gives Unidentified without the notice. For "成功", the bank is the second item
// and the remark the third; a missing or empty remark still counts as Identified.
void TestFundsCore::cardLookupReplies_data()
{
    using K = CardLookupOutcome::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("notice");

    QTest::newRow("not a card") << "不是正确的的银行卡号" << K::NotACardNumber << ""
                                << "" << false;
    QTest::newRow("empty") << "" << K::NetworkFailure << ""
                           << "" << false;
    QTest::newRow("failed") << "失败" << K::Failed << ""
                            << "" << false;
    QTest::newRow("credit card") << "信用卡" << K::CreditCard << ""
                                 << "" << false;
    QTest::newRow("identified") << "成功#<>#工商银行#<>#借记卡" << K::Identified << "工商银行"
                                << "借记卡" << false;
    QTest::newRow("identified, empty remark")
        << "成功#<>#工商银行#<>#" << K::Identified << "工商银行"
        << "" << false;
    QTest::newRow("success short of fields") << "成功#<>#工商银行" << K::Identified << "工商银行"
                                             << "" << false;
    QTest::newRow("no record") << "暂无记录" << K::Unidentified << ""
                               << "" << true;
    QTest::newRow("not recognised") << "未能识别的银行卡号" << K::Unidentified << ""
                                    << "" << true;
    QTest::newRow("inside a longer text") << "错误:不是正确的的银行卡号!" << K::Unidentified << ""
                                          << "" << true;
    QTest::newRow("other") << "稍后再试" << K::Unidentified << ""
                           << "" << false;
}

void TestFundsCore::cardLookupReplies()
{
    QFETCH(QString, text);
    QFETCH(CardLookupOutcome::Kind, kind);
    QFETCH(QString, bank);
    QFETCH(QString, remark);
    QFETCH(bool, notice);
    const CardLookupOutcome outcome = CardLookupExchange::judge(reply(text));
    // All four outcome fields are compared, so a row expecting no bank or remark also proves they
    // are left empty.
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.bankName, bank);
    QCOMPARE(outcome.remark, remark);
    QCOMPARE(outcome.notFoundNotice, notice);
}

void TestFundsCore::balanceReplies()
{
    // Withdrawal: "失败" exactly is the pay password; balances only from a complete "成功".
    QCOMPARE(WithdrawExchange::judge(reply(QStringLiteral("失败"))).kind,
             WithdrawOutcome::Kind::PayPasswordRefused);
    // A full withdrawal reply has four items after splitting: status, then the funds balance,
    // pending amount and due time, which fill fundsBalance, withdrawingFunds and dueTime in that
    // order.
    const WithdrawOutcome done = WithdrawExchange::judge(
        reply(QStringLiteral("成功#<>#2480.50#<>#100.00#<>#2026-12-14 17:00:00")));
    QCOMPARE(done.kind, WithdrawOutcome::Kind::Withdrawn);
    QCOMPARE(done.fundsBalance, 2480.5);
    QCOMPARE(done.withdrawingFunds, 100.0);
    QCOMPARE(done.dueTime, QStringLiteral("2026-12-14 17:00:00"));
    QCOMPARE(WithdrawExchange::judge(reply(QStringLiteral("成功#<>#2480.50#<>#100.00"))).kind,
             WithdrawOutcome::Kind::Rejected);
    // The trailing blank stops this from matching the pay-password refusal, so the text falls
    // through to Rejected.
    QCOMPARE(WithdrawExchange::judge(reply(QStringLiteral("失败 "))).kind,
             WithdrawOutcome::Kind::Rejected);

    // Transfers.
    const CreditTransferOutcome moved =
        CreditTransferExchange::judge(reply(QStringLiteral("成功#<>#70.00#<>#55.00")));
    // After "成功", the transfer reply carries the funds balance and then the credit balance; with
    // only two items, or with any other text, the result is Rejected.
    QCOMPARE(moved.kind, CreditTransferOutcome::Kind::Transferred);
    QCOMPARE(moved.fundsBalance, 70.0);
    QCOMPARE(moved.creditBalance, 55.0);
    QCOMPARE(CreditTransferExchange::judge(reply(QStringLiteral("成功#<>#70.00"))).kind,
             CreditTransferOutcome::Kind::Rejected);
    QCOMPARE(CreditTransferExchange::judge(reply(QStringLiteral("余额不足"))).kind,
             CreditTransferOutcome::Kind::Rejected);
    // A reply with only the refused flag set and no text is Refused, a kind kept apart from
    // Rejected.
    ServiceReply refused;
    refused.refused = true;
    QCOMPARE(CreditTransferExchange::judge(refused).kind, CreditTransferOutcome::Kind::Refused);

    // Binding: exactly "成功".
    QCOMPARE(BindCardExchange::judge(reply(QStringLiteral("成功"))).kind,
             BindCardOutcome::Kind::Bound);
    QCOMPARE(BindCardExchange::judge(reply(QStringLiteral("成功 "))).kind,
             BindCardOutcome::Kind::Rejected);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFundsCore)
#include "tst_funds_core.moc"

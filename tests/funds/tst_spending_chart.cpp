// The spending chart and the low-credit reminder. The chart's figures from a known records
// reply (per day and kind, failed orders left out, the balance worked back from today's),
// the series the window draws from a loopback service's reply, and the reminder's notice:
// once per crossing of the threshold by a figures update, in the notice bar, never a box.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "TestPlatform.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "app/MainWindow.h"
#include "app/OrderNoticeBar.h"
#include "funds/FundsSummaryView.h"
#include "funds/SpendingChartWindow.h"
#include "funds/core/CreditReminder.h"
#include "funds/core/SpendingSeries.h"
#include "protocol/GbkText.h"
#include "ui/KitLink.h"
#include "ui/MessageBoxHook.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QLineSeries>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QtTest>

namespace {

const QString Sep = QStringLiteral("#<>#");
const QDate Today(2026, 12, 13);

// A record line of chaxun.php: type, number, face value, spend, state, submission time.
QString record(const QString& type, const QString& spend, const QString& state,
               const QString& submitted)
{
    static int serial = 0;
    return QStringList{QStringLiteral("2026121350%1").arg(++serial, 6, 10, QLatin1Char('0')),
                       type,
                       QStringLiteral("13800138000"),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral("50"),
                       spend,
                       state,
                       submitted,
                       submitted,
                       QString(),
                       QString()}
        .join(Sep);
}

// Today, two days ago (two kinds), a failed order, one 40 days ago (outside) and a query.
QStringList knownLines()
{
    return {record(QStringLiteral("手机充值"), QStringLiteral("49.50"), QStringLiteral("成功"),
                   QStringLiteral("2026-12-13 09:12:05")),
            record(QStringLiteral("流量充值"), QStringLiteral("29.40"), QStringLiteral("处理中"),
                   QStringLiteral("2026-12-11 20:03:41")),
            record(QStringLiteral("手机充值"), QStringLiteral("10.00"), QStringLiteral("成功"),
                   QStringLiteral("2026-12-11 08:00:00")),
            record(QStringLiteral("油卡充值"), QStringLiteral("99.50"), QStringLiteral("失败"),
                   QStringLiteral("2026-12-10 11:45:00")),
            record(QStringLiteral("宽带充值"), QStringLiteral("98.50"), QStringLiteral("成功"),
                   QStringLiteral("2026-11-28 18:30:09")),
            record(QStringLiteral("固话充值"), QStringLiteral("500.00"), QStringLiteral("成功"),
                   QStringLiteral("2026-11-03 10:00:00"))};
}

QStringList rechargeColumns()
{
    return {QStringLiteral("订单号"),   QStringLiteral("类型"),    QStringLiteral("号码"),
            QStringLiteral("面额"),     QStringLiteral("支出"),    QStringLiteral("状态"),
            QStringLiteral("提交时间"), QStringLiteral("反馈时间")};
}

QStringList rowOf(const QString& line)
{
    const QStringList f = line.split(Sep);
    return {f[0], f[1], f[2], f[6], f[7], f[8], f[9], f[10]};
}

} // namespace

class SpendingChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void seriesFromKnownRows();
    void windowDrawsTheReply();
    void reachedFromTheAccountHome();
    void reminderOncePerCrossing();
    void reminderInTheNoticeBar();

private:
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void SpendingChartTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void SpendingChartTest::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_shell->platform().clock = QDateTime(Today, QTime(10, 0));
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
    CreditReminder::setThreshold(0);
}

void SpendingChartTest::cleanup()
{
    CreditReminder::setThreshold(0);
    m_shell.reset();
    m_server.reset();
}

void SpendingChartTest::seriesFromKnownRows()
{
    QList<QStringList> rows;
    for (const QString& line : knownLines())
        rows.append(rowOf(line));
    const SpendingSeries series = SpendingSeries::of(rechargeColumns(), rows, Today, 100.0);
    QCOMPARE(series.days.size(), 30);
    QCOMPARE(series.days.first(), Today.addDays(-29));
    QCOMPARE(series.days.last(), Today);
    const int mobile = 0;
    const int data = 1;
    const int fuel = 3;
    const int landline = 4;
    QCOMPARE(series.spend[mobile][29], 49.5);
    QCOMPARE(series.spend[mobile][27], 10.0);
    QCOMPARE(series.spend[data][27], 29.4);
    // The failed fuel order gave its credit back.
    QCOMPARE(series.spend[fuel][26], 0.0);
    QCOMPARE(series.spend[landline][14], 98.5);
    QCOMPARE(series.total(), 49.5 + 10.0 + 29.4 + 98.5);
    // Today ends at today's balance; each earlier day at what the later spending took.
    QCOMPARE(series.balance[29], 100.0);
    QCOMPARE(series.balance[28], 149.5);
    QCOMPARE(series.balance[27], 149.5);
    QCOMPARE(series.balance[26], 188.9);
    QCOMPARE(series.balance[14], 188.9);
    QCOMPARE(series.balance[13], 287.4);
    QCOMPARE(series.balance[0], 287.4);
}

void SpendingChartTest::windowDrawsTheReply()
{
    m_shell->logInLocally();
    m_shell->changeAccount([](Session& s) { s.creditBalance = 100.0; });
    CannedResponse response;
    response.body =
        GbkText::encode(QStringLiteral("缴费充值记录#<>#6\r\n") +
                        knownLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n查找完成"));
    m_server->setResponse("/chaxun.php", response);

    // Built only when asked for, from the funds summary's link.
    QVERIFY(!SpendingChartWindow::current());
    auto* summary = m_shell->window().view<FundsSummaryView>();
    QTest::mouseClick(named<KitLink>(summary, "spendingChartLink"), Qt::LeftButton);
    QPointer<SpendingChartWindow> window = SpendingChartWindow::current();
    QVERIFY(window);
    QVERIFY(m_shell->waitIdle());
    const QStringList sent = GbkText::decode(m_server->requests().constLast().body).split(Sep);
    QVERIFY(sent.contains(QStringLiteral("缴费充值记录")));
    QVERIFY(sent.contains(QStringLiteral("最近三十天")));

    auto* view = named<QChartView>(window, "spendingChartView");
    auto* bars = named<QStackedBarSeries>(view->chart(), "spendingBars");
    const QList<QBarSet*> sets = bars->barSets();
    QCOMPARE(sets.size(), 5);
    QCOMPARE(sets[0]->label(), QStringLiteral("话费"));
    QCOMPARE(sets[0]->at(29), 49.5);
    QCOMPARE(sets[0]->at(27), 10.0);
    QCOMPARE(sets[1]->at(27), 29.4);
    QCOMPARE(sets[3]->at(26), 0.0);
    QCOMPARE(sets[4]->at(14), 98.5);
    double drawn = 0;
    for (QBarSet* set : sets) {
        QCOMPARE(set->count(), 30);
        drawn += set->sum();
    }
    QCOMPARE(drawn, 49.5 + 10.0 + 29.4 + 98.5);
    auto* line = named<QLineSeries>(view->chart(), "balanceLine");
    QCOMPARE(line->count(), 30);
    QCOMPARE(line->at(29), QPointF(29, 100.0));
    QCOMPARE(line->at(26), QPointF(26, 188.9));
    auto* days = qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(days);
    QCOMPARE(days->count(), 30);
    QCOMPARE(days->at(0), QStringLiteral("14"));
    QCOMPARE(days->at(17), QStringLiteral("1"));
    QCOMPARE(days->at(29), QStringLiteral("13"));
    QCOMPARE(days->titleText(), QStringLiteral("2026年11月14日 — 2026年12月13日"));
    QCOMPARE(MessageBoxHook::records().size(), 0);

    // A bar's tool tip: its day, kind and amount, the day's total and the balance.
    Q_EMIT bars->hovered(true, 27, sets[1]);
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("2026-12-11 流量：29.40 元\n当天合计 39.40 元，日终余额 149.50"));
    Q_EMIT bars->hovered(false, 27, sets[1]);
    QTRY_VERIFY(QToolTip::text().isEmpty());

    // The figures are the account's: a logout closes the window.
    m_shell->account().logOut();
    QTRY_VERIFY(window.isNull());
}

void SpendingChartTest::reachedFromTheAccountHome()
{
    auto* home = m_shell->window().view<AccountHomeView>();
    auto* link = named<KitLink>(home, "homeSpendingChartLink");
    QVERIFY(link->isHidden());
    m_shell->logInLocally();
    QVERIFY(!link->isHidden());
    QTest::mouseClick(link, Qt::LeftButton);
    QPointer<SpendingChartWindow> window = SpendingChartWindow::current();
    QVERIFY(window);
    QVERIFY(m_shell->waitIdle());
    m_shell->account().logOut();
    QTRY_VERIFY(window.isNull());
    QVERIFY(link->isHidden());
}

void SpendingChartTest::reminderOncePerCrossing()
{
    CreditReminder reminder;
    QSignalSpy fell(&reminder, &CreditReminder::fellBelow);
    reminder.observe(10); // off: no threshold
    QCOMPARE(fell.count(), 0);
    CreditReminder::setThreshold(50);
    QCOMPARE(CreditReminder::threshold(), 50.0);
    const QList<double> balances{80, 60, 49.99, 30, 10, 50, 45, 45, 100, 20};
    QList<int> noticesAfter;
    for (double balance : balances) {
        reminder.observe(balance);
        noticesAfter.append(int(fell.count()));
    }
    // Below at 49.99 (once while it stays below), back at 50, below at 45, back, below at 20.
    QCOMPARE(noticesAfter, (QList<int>{0, 0, 1, 1, 1, 1, 2, 2, 2, 3}));
    QCOMPARE(fell.at(0).at(0).toDouble(), 49.99);
    QCOMPARE(fell.at(0).at(1).toDouble(), 50.0);
    // A logout: the next account's first figures count from above.
    reminder.reset();
    reminder.observe(20);
    QCOMPARE(fell.count(), 4);
}

void SpendingChartTest::reminderInTheNoticeBar()
{
    m_shell->logInLocally();
    m_shell->changeAccount([](Session& s) { s.creditBalance = 80.0; });
    CreditReminder::setThreshold(50);
    auto* bar = named<OrderNoticeBar>(m_shell->window(), "orderNoticeBar");
    QVERIFY(bar->notices().isEmpty());
    // A figures update that takes the balance below the threshold: one notice.
    const auto generation = m_shell->account().generation();
    m_shell->account().setCreditAfterQuery(generation, 30.0);
    QCOMPARE(bar->notices().size(), 1);
    QVERIFY(bar->notices().first().startsWith(QStringLiteral("信用点余额提醒：")));
    QVERIFY(bar->notices().first().contains(QStringLiteral("30.00")));
    QVERIFY(bar->isVisible() || !m_shell->window().isVisible());
    // Still below: nothing more; back above and below again: a second one.
    m_shell->account().setCreditAfterQuery(generation, 20.0);
    QCOMPARE(bar->notices().size(), 1);
    m_shell->account().setCreditAfterQuery(generation, 60.0);
    m_shell->account().setCreditAfterQuery(generation, 40.0);
    QCOMPARE(bar->notices().size(), 2);
    QCOMPARE(MessageBoxHook::records().size(), 0);
    // The notices are the account's.
    m_shell->account().logOut();
    QVERIFY(bar->notices().isEmpty());
}

QTEST_MAIN(SpendingChartTest)
#include "tst_spending_chart.moc"

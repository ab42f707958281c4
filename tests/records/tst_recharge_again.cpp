// "再充一次" against the demo service: a recharge record of the records grid opens its
// recharge page with the number and the face value filled in and priced; the order still
// waits for the pay password. Records that are not recharges do not offer it.
#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "TestPlatform.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "recharge/FaceValueTile.h"
#include "recharge/RechargePage.h"
#include "recharge/RechargeView.h"
#include "records/RecordsGrid.h"
#include "records/RecordsView.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

// Holds one shell for all its test functions: initTestCase logs in once and fills the grid, and
// each later test works on the rows loaded there. QtTest runs the slots in the order they are
// declared, so onlyRechargesOfferIt, which reloads the grid with withdrawals, comes after the
// tests that pick recharge rows.
class RechargeAgainTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fillsAndPricesThePage_data();
    void fillsAndPricesThePage();
    void onlyRechargesOfferIt();

private:
    // Selects the first row whose 类型 is type; false when there is none.
    bool selectRow(const QString& type);
    // Opens the records view's menu at the centre of column 2 of the first selected row, so the
    // menu belongs to that row.
    QMenu* menuOfSelectedRow();

    DemoServiceRunner m_demo;
    std::unique_ptr<ShellHarness> m_shell;
    // Both pointers stay null until initTestCase sets them, and they are then kept for every test.
    RecordsView* m_records = nullptr;
    RecordsGrid* m_grid = nullptr;
};

void RechargeAgainTest::initTestCase()
{
    QVERIFY(m_demo.isRunning());
    m_shell = std::make_unique<ShellHarness>(m_demo.serviceUrl(), m_demo.fileUrl(),
                                             m_demo.outsideOrigin());
    m_shell->platform().clock = QDateTime::currentDateTime();
    m_shell->window().show();
    QVERIFY(m_shell->logInWithForm(QStringLiteral("demo2")));

    m_shell->window().navigateTo(Section::Records);
    m_records = m_shell->window().view<RecordsView>();
    m_grid = named<RecordsGrid>(m_records, "recordsGrid");
    named<QComboBox>(m_records, "recordPreset")->setCurrentText(QStringLiteral("最近三十天"));
    m_records->query();
    QVERIFY(m_shell->waitIdle());
    // At least one row for each of the six kinds in fillsAndPricesThePage_data is needed; a kind
    // that is missing still fails in selectRow.
    QVERIFY(m_grid->records().rowCount() >= 6);
}

// Compares column 1 of each row and selects only the first match; rows further down of the same
// type are never chosen.
bool RechargeAgainTest::selectRow(const QString& type)
{
    const RecordsTableModel& records = m_grid->records();
    for (int row = 0; row < records.rowCount(); ++row) {
        if (records.cell(row, 1) == type) {
            m_grid->selectRow(row);
            return true;
        }
    }
    return false;
}

QMenu* RechargeAgainTest::menuOfSelectedRow()
{
    const int row = m_grid->selectionModel()->selectedRows().value(0).row();
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 2));
    return m_records->showRecordMenu(cell.center());
}

// The page column is the index passed to RechargeView::page. Landline and broadband share page 5
// and its edit, and are told apart only by the state's landlineType, which is checked last.
void RechargeAgainTest::fillsAndPricesThePage_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("numberEdit");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("value");
    QTest::newRow("mobile") << "手机充值" << 1 << "mobileNumberEdit"
                            << "13987654321"
                            << "50";
    QTest::newRow("data") << "流量充值" << 2 << "dataNumberEdit"
                          << "13987654321"
                          << "500";
    // For Q coins the value is not a tile: it is checked as the text of tencentCountEdit.
    QTest::newRow("Q coins") << "腾讯充值" << 3 << "tencentQqEdit"
                             << "123456"
                             << "10";
    QTest::newRow("fuel") << "油卡充值" << 4 << "fuelCardEdit"
                          << "1000113200001234567"
                          << "100";
    QTest::newRow("landline") << "固话充值" << 5 << "landlineNumberEdit"
                              << "02088886666"
                              << "50";
    QTest::newRow("broadband") << "宽带充值" << 5 << "landlineNumberEdit"
                               << "02088887777"
                               << "100";
}

void RechargeAgainTest::fillsAndPricesThePage()
{
    QFETCH(QString, type);
    QFETCH(int, page);
    QFETCH(QString, numberEdit);
    QFETCH(QString, number);
    QFETCH(QString, value);

    m_shell->window().navigateTo(Section::Records);
    QVERIFY(selectRow(type));
    QPointer<QMenu> menu = menuOfSelectedRow();
    QVERIFY(menu);
    QAction* again = menu->findChild<QAction*>(QStringLiteral("rechargeAgainAction"));
    QVERIFY(again);
    QCOMPARE(again->text(), QStringLiteral("再充一次"));
    menu->close();
    // The action is triggered directly, with the menu already closed, and the recharge view is
    // expected to open in response.
    again->trigger();

    RechargeView* view = m_shell->window().view<RechargeView>();
    QTRY_VERIFY(view->isVisible());
    RechargePage* target = view->page(page);
    QVERIFY(target->isVisible());
    QCOMPARE(named<QLineEdit>(target, numberEdit)->text(), number);
    QVERIFY(m_shell->waitIdle());
    // Priced by the service for exactly this choice: the submit button waits for the user.
    QTRY_VERIFY(view->state().priceKnown(page));
    const QString price = target->priceLine()->text();
    // The price must end in 元 and be neither the placeholder "--" nor contain any minus sign.
    QVERIFY2(price.endsWith(QStringLiteral("元")) && price != QStringLiteral("--") &&
                 !price.contains(QLatin1Char('-')),
             qPrintable(price));
    // Submitting is possible, but no pay password dialog has opened: filling the page places no
    // order.
    QVERIFY(target->submitButton()->isEnabled());
    QVERIFY(!PayPasswordDialog::current());
    if (page == 3) {
        QCOMPARE(named<QLineEdit>(target, "tencentCountEdit")->text(), value);
    } else {
        FaceValueTile* tile = target->tileOf(value);
        QVERIFY(tile);
        QVERIFY(tile->isSelected());
    }
    // A fuel record is expected to restore 中国石化 as the company.
    if (page == 4)
        QCOMPARE(view->state().fuelCompany, QStringLiteral("中国石化"));
    if (page == 5)
        QCOMPARE(view->state().landlineType, type == QStringLiteral("宽带充值")
                                                 ? QStringLiteral("宽带")
                                                 : QStringLiteral("固话"));
}

void RechargeAgainTest::onlyRechargesOfferIt()
{
    m_shell->window().navigateTo(Section::Records);
    // Withdrawal records are fetched so that the first row is certainly not a recharge.
    named<QComboBox>(m_records, "recordKind")->setCurrentText(QStringLiteral("资金提现记录"));
    m_records->query();
    QVERIFY(m_shell->waitIdle());
    QVERIFY(m_grid->records().rowCount() > 0);
    m_grid->selectRow(0);
    QPointer<QMenu> menu = menuOfSelectedRow();
    QVERIFY(menu);
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("rechargeAgainAction")));
    menu->close();
}

QTEST_MAIN(RechargeAgainTest)
#include "tst_recharge_again.moc"

// The game recharge view: the catalogue in its 48 × 4 grid and the double-click gates.
#include "RechargeBench.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "recharge/GameRechargeView.h"
#include "recharge/RechargeStrip.h"
#include "recharge/RechargeStripEntry.h"
#include "recharge/RechargeView.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

// Tests the game recharge view: the fixed 48 × 4 catalogue grid, and which message, if any, a
// double-click shows for each login level, with no request sent in any case.
class GameRechargeViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void grid_data();
    void grid();
    void lastNameHasNoCell();
    void doubleClick_data();
    void doubleClick();

private:
    std::unique_ptr<RechargeBench> m_bench;
    GameRechargeView* m_view = nullptr;
};

// Each test gets a new bench, so message-box records, login state and fixture requests do not
// carry over between rows.
void GameRechargeViewTest::init()
{
    m_bench = std::make_unique<RechargeBench>();
    QVERIFY(m_bench->ready());
    // The game view is taken straight from the window. It is reached later by clicking its strip
    // entry.
    m_view = m_bench->shell().window().view<GameRechargeView>();
}

void GameRechargeViewTest::cleanup()
{
    m_bench.reset();
}

void GameRechargeViewTest::grid_data()
{
    // Rows and columns here are 1-based. The test subtracts one before reading the item.
    QTest::addColumn<int>("row"); // 1-based
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("(1,1)") << 1 << 1 << QStringLiteral("传奇世界2_盛大通行证_时间_");
    QTest::newRow("(1,4)") << 1 << 4 << QStringLiteral("战地风云OL");
    QTest::newRow("(2,1)") << 2 << 1 << QStringLiteral("魔兽世界");
    QTest::newRow("(48,4)") << 48 << 4 << QStringLiteral("腾讯逆战点券");
}

void GameRechargeViewTest::grid()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    QTableWidget* grid = named<QTableWidget>(m_view, "gameGrid");
    QCOMPARE(grid->rowCount(), 48);
    QCOMPARE(grid->columnCount(), 4);
    // The grid has a fixed size of 702 × 447, with four columns of 165 each and blank header
    // texts.
    QCOMPARE(grid->size(), QSize(702, 447));
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(grid->columnWidth(c), 165);
        QVERIFY(grid->horizontalHeaderItem(c)->text().isEmpty());
    }
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    QVERIFY(item);
    QCOMPARE(item->text(), name);
    QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
}

// All 48 × 4 = 192 cells must hold an item, and none may show this name. So the name the test
// title calls the last gets no cell.
void GameRechargeViewTest::lastNameHasNoCell()
{
    QTableWidget* grid = named<QTableWidget>(m_view, "gameGrid");
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            QVERIFY(grid->item(r, c));
            QVERIFY(grid->item(r, c)->text() != QStringLiteral("芒果TV移动PC端会员"));
        }
    }
}

// The rows show the order of the gates. The basic level is refused even without a current cell, so
// the level is checked first. Higher levels then get the maintenance box only when the
// double-click lands on a cell. A logged-out user gets no box at all.
void GameRechargeViewTest::doubleClick_data()
{
    QTest::addColumn<QString>("level"); // empty: logged out
    QTest::addColumn<bool>("onCell");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("system");

    const QString refused = QStringLiteral("当前级别不能使用该功能");
    const QString maintenance = QStringLiteral("游戏充值渠道维护,请稍后再试");
    QTest::newRow("logged out") << QString() << true << QString() << false;
    QTest::newRow("个人普通版 on a cell")
        << QStringLiteral("个人普通版") << true << refused << false;
    QTest::newRow("个人普通版 without a current cell")
        << QStringLiteral("个人普通版") << false << refused << false;
    QTest::newRow("个人专业版 on a cell")
        << QStringLiteral("个人专业版") << true << maintenance << true;
    QTest::newRow("企业旗舰版 on a cell")
        << QStringLiteral("企业旗舰版") << true << maintenance << true;
    QTest::newRow("个人专业版 without a current cell")
        << QStringLiteral("个人专业版") << false << QString() << false;
}

void GameRechargeViewTest::doubleClick()
{
    QFETCH(QString, level);
    QFETCH(bool, onCell);
    QFETCH(QString, message);
    QFETCH(bool, system);
    // An empty level means the view is shown without logging in.
    if (level.isEmpty())
        m_bench->showRecharge();
    else
        m_bench->logIn(level);
    // Clicking the game entry of the strip switches to the game view, which the next line checks.
    named<RechargeStrip>(m_bench->view(), "rechargeStrip")
        ->entry(RechargeStrip::gameEntry())
        ->click();
    QVERIFY(m_view->isVisible());
    QTableWidget* grid = named<QTableWidget>(m_view, "gameGrid");
    QPoint at;
    if (onCell) {
        // Row 0, column 1 is a real cell, so the double-click also makes row 0 current.
        at = grid->visualItemRect(grid->item(0, 1)).center();
    } else {
        // Right of the fourth column, before any cell was made current.
        at = QPoint(grid->viewport()->width() - 5, 20);
        // Confirms that nothing was current before, so the double-click really lands off any cell.
        QCOMPARE(grid->currentRow(), -1);
    }
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (onCell)
        QCOMPARE(grid->currentRow(), 0);
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        QCOMPARE(box.system, system);
        QCOMPARE(box.text, message);
        // The maintenance notice goes through the system message box, with its own title and
        // information icon. The refusal uses the application's box, with the default title, owned
        // by the main window.
        if (system) {
            QCOMPARE(box.title, QStringLiteral("维护"));
            QCOMPARE(box.icon, int(SystemMessageBox::IconInformation));
        } else {
            QCOMPARE(box.title, MessageBox::defaultTitle());
            QCOMPARE(box.icon, int(MessageBox::InformationIcon));
            QCOMPARE(box.owner.data(), static_cast<QWidget*>(&m_bench->shell().window()));
        }
    }
    // No row may send a request, whatever box it shows.
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->server().requestCount(), 0);
}

// QTEST_MAIN is used because these tests create widgets.
QTEST_MAIN(GameRechargeViewTest)
#include "tst_game_recharge_view.moc"

// The web tool catalogue: its 57 items and icons and the double-click rules in their
// order, tested through the seam that records which pages the browser program would be
// told to show (tst_tool_browser runs the program itself).
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "verify/ToolBrowserHost.h"
#include "verify/ToolCatalogView.h"
#include "verify/core/ToolPageTable.h"

#include <QListWidget>
#include <QSet>
#include <QtTest>

namespace {

// Address the tool pages are built from. It must match the third ShellHarness argument in init,
// because the expected start page and tool page are both this value plus a path.
const QString Origin = QStringLiteral("http://127.0.0.1:9524");

// What the browser program was told: the start page, then the tool's page.
using Opened = QList<QUrl>;

// A real double click: a click, then the second press that the view sees as a double click.
void doubleClick(QWidget* viewport, const QPoint& at)
{
    // mouseDClick on its own sends only the second press and the double-click event. The click
    // before it supplies the first press and release, so the list sees the whole sequence a user
    // would produce.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

} // namespace

// Each test gets a fresh shell from init with the browser opener swapped for a recorder, so no
// program is launched. m_opened then holds one (start, tool page) pair per tool that would have
// opened.
class ToolCatalogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void items();
    void rules_data();
    void rules();
    void lowestLevelForEveryItem();
    void emptyAreaDoesNothing();
    void secondToolReplacesTheFirst();

private:
    // Looked up through the shell window on every call, so it always returns the catalogue view
    // the current window holds.
    ToolCatalogView* view() { return m_shell->window().view<ToolCatalogView>(); }
    QListWidgetItem* item(const QString& name);

    std::unique_ptr<ShellHarness> m_shell;
    // Filled only by the opener hook installed in init. Its size is the number of tools sent to
    // the browser program.
    QList<Opened> m_opened;
};

void ToolCatalogTest::init()
{
    m_shell =
        std::make_unique<ShellHarness>(QStringLiteral("http://127.0.0.1:9/"), QString(), Origin);
    m_shell->window().show();
    // Wait until the window is exposed so the list has a real geometry before any test computes
    // item rectangles or clicks.
    QVERIFY(QTest::qWaitForWindowExposed(&m_shell->window()));
    m_opened.clear();
    // Record instead of launch: each call appends exactly one pair, so tests can compare both the
    // count and the addresses.
    ToolBrowserHost::setOpenerForTests([this](const QUrl& start, const QUrl& address) {
        m_opened.append({start, address});
    });
    // Drop any boxes raised while the window started, so each test counts only its own message
    // boxes.
    MessageBoxHook::clear();
}

void ToolCatalogTest::cleanup()
{
    // Uninstall the opener before the shell goes, so the lambda that captured this is not left
    // behind for a later test.
    ToolBrowserHost::setOpenerForTests({});
    m_shell.reset();
    MessageBoxHook::clear();
}

QListWidgetItem* ToolCatalogTest::item(const QString& name)
{
    const QList<QListWidgetItem*> found =
        named<QListWidget>(view(), "toolList")->findItems(name, Qt::MatchExactly);
    // value(0) gives nullptr when no item has exactly this text; rules checks for that before
    // clicking.
    return found.value(0);
}

void ToolCatalogTest::items()
{
    QListWidget* list = named<QListWidget>(view(), "toolList");
    QCOMPARE(view()->size(), QSize(886, 477));
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->count(), 57);
    QCOMPARE(list->item(0)->text(), QStringLiteral("二维码生成器"));
    QCOMPARE(list->item(19)->text(), QStringLiteral("QQ在线/隐身查询"));
    QCOMPARE(list->item(56)->text(), QStringLiteral("等待添加"));
    // Each item its own picture.
    QSet<qint64> pictures;
    for (int i = 0; i < list->count(); ++i) {
        // Render every icon at one fixed size so equal pictures produce identical bytes.
        const QImage picture = list->item(i)->icon().pixmap(QSize(48, 48)).toImage();
        QVERIFY2(!picture.isNull(), qPrintable(list->item(i)->text()));
        // Hash the raw pixel bytes. Identical icons collapse into one set entry, so a count of 57
        // means no two items share a picture.
        pictures.insert(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
    }
    QCOMPARE(pictures.size(), 57);
}

void ToolCatalogTest::rules_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("page"); // the tool's page, empty: nothing opened

    // Icons are kept as int to fit the int column. A 0 in a row means no box is expected.
    const int warning = MessageBox::WarningIcon;
    const int user = MessageBox::UserIcon;
    // A logged-out user gets the login warning before any other rule, and this applies to the
    // placeholder item as well.
    QTest::newRow("logged out") << false << false << ""
                                << "快递查询"
                                << "请登录后使用" << warning << "";
    QTest::newRow("logged out, placeholder") << false << false << ""
                                             << "等待添加"
                                             << "请登录后使用" << warning << "";
    // With tools locked, nothing is shown and nothing opens, even at the lowest level. The lock is
    // therefore decided before the level.
    QTest::newRow("locked") << true << true << "企业定制版"
                            << "快递查询"
                            << "" << 0 << "";
    QTest::newRow("locked lowest level") << true << true << "个人普通版"
                                         << "快递查询"
                                         << "" << 0 << "";
    // Lowest level, not locked: a permission box appears and no page opens.
    QTest::newRow("lowest level") << true << false << "个人普通版"
                                  << "MD5加解密"
                                  << "您没有使用该功能的权限" << user << "";
    // A higher level reaches the placeholder's own message rather than the permission refusal.
    QTest::newRow("placeholder") << true << false << "个人专业版"
                                 << "等待添加"
                                 << "更多功能请等待我们的添加.." << user << "";
    QTest::newRow("a tool") << true << false << "个人专业版"
                            << "MD5加解密"
                            << "" << 0 << "/tools/md5/";
    // The QR code tool is also the start page, so the expected pair holds the same address twice.
    QTest::newRow("the start tool") << true << false << "企业旗舰版"
                                    << "二维码生成器"
                                    << "" << 0 << "/tools/qrcode/";
}

void ToolCatalogTest::rules()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, locked);
    QFETCH(QString, level);
    QFETCH(QString, tool);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, page);
    if (loggedIn) {
        // Only logged-in rows set the level and then the lock flag through an account change.
        m_shell->logInLocally(QStringLiteral("demo4"), level);
        m_shell->changeAccount([locked](Session& s) { s.toolsLocked = locked; });
    }
    m_shell->window().navigateTo(Section::Tools);
    QListWidgetItem* chosen = item(tool);
    QVERIFY(chosen);
    // visualItemRect is in viewport coordinates, matching the widget the clicks are sent to.
    const QRect place = named<QListWidget>(view(), "toolList")->visualItemRect(chosen);
    doubleClick(named<QListWidget>(view(), "toolList")->viewport(), place.center());

    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().icon, icon);
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    }
    if (page.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_opened.size(), 1);
    // The first address is always the start page. For the "a tool" row the pair is (Origin +
    // /tools/qrcode/, Origin + /tools/md5/).
    QCOMPARE(m_opened.first(),
             (Opened{QUrl(Origin + QStringLiteral("/tools/qrcode/")), QUrl(Origin + page)}));
}

void ToolCatalogTest::lowestLevelForEveryItem()
{
    m_shell->logInLocally(QStringLiteral("demo1"), QStringLiteral("个人普通版"));
    // openTool is called directly on every item, including any scrolled out of view, instead of
    // clicking.
    for (int i = 0; i < named<QListWidget>(view(), "toolList")->count(); ++i)
        view()->openTool(named<QListWidget>(view(), "toolList")->item(i));
    // One refusal per item, the placeholder included. At the lowest level the permission rule
    // comes before the placeholder message.
    QCOMPARE(MessageBoxHook::records().size(), 57);
    for (const MessageBoxRecord& box : MessageBoxHook::records())
        QCOMPARE(box.text, QStringLiteral("您没有使用该功能的权限"));
    QVERIFY(m_opened.isEmpty());
}

void ToolCatalogTest::emptyAreaDoesNothing()
{
    m_shell->window().navigateTo(Section::Tools);
    QListWidget* list = named<QListWidget>(view(), "toolList");
    // A point 5 pixels inside the viewport's bottom-right corner, confirmed empty by itemAt before
    // it is used.
    const QPoint empty(list->viewport()->width() - 5, list->viewport()->height() - 5);
    QVERIFY(!list->itemAt(empty));
    doubleClick(list->viewport(), empty); // logged out
    m_shell->logInLocally(QStringLiteral("demo5"), QStringLiteral("企业旗舰版"));
    m_shell->window().navigateTo(Section::Tools);
    // With a current row set, the empty-area double click must still do nothing. This shows the
    // click acts on the item under the pointer, not the selection.
    list->setCurrentRow(3);
    doubleClick(list->viewport(), empty);
    QVERIFY(MessageBoxHook::records().isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void ToolCatalogTest::secondToolReplacesTheFirst()
{
    // Each tool is sent to the browser program, whose new window replaces the one before
    // (tst_tool_browser_window).
    m_shell->logInLocally(QStringLiteral("demo5"), QStringLiteral("企业旗舰版"));
    // Both calls go straight to openTool, so two pairs are recorded with no mouse input involved.
    view()->openTool(item(QStringLiteral("个税计算")));
    view()->openTool(item(QStringLiteral("快递查询")));
    QCOMPARE(m_opened.size(), 2);
    // last().last() is the tool address of the second opening.
    QCOMPARE(m_opened.last().last(), QUrl(Origin + QStringLiteral("/tools/express/")));
    QVERIFY(MessageBoxHook::records().isEmpty());
}

QTEST_MAIN(ToolCatalogTest)
#include "tst_tool_catalog.moc"

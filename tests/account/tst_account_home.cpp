// The account home page: its session fill and reset, the mood text, the sign-in records,
// the auto sign-in gate, the appearance dialog and the avatar change, against a loopback
// server answering from a table.

#include "TestFiles.h"

#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "LoopbackHttpFixture.h"

#include "account/AccountHomeView.h"
#include "account/AppearanceDialog.h"
#include "account/AvatarChange.h"
#include "account/ColourSwatch.h"
#include "account/SignInRecordsGrid.h"
#include "account/core/SettingsFile.h"
#include "protocol/GbkText.h"
#include "ui/Colours.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"
#include "usercentre/UserCenterPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// The protocol's field separator; recorded request bodies are split on it to inspect what was
// sent.
const QString Sep = QStringLiteral("#<>#");

// Makes the loopback server answer every request to "/<script>" with reply, encoded as GBK.
void answer(LoopbackHttpFixture& server, const QByteArray& script, const QString& reply)
{
    CannedResponse response;
    response.body = GbkText::encode(reply);
    server.setResponse("/" + script, response);
}

// Decodes a recorded body from GBK and splits it on Sep. mood compares fields from index 1 on,
// while avatar also checks field 0 against its tag.
QStringList sentFields(const RecordedRequest& request)
{
    return GbkText::decode(request.body).split(Sep);
}

// Row 0 is the grid's header row, so its first cell's background is the header colour.
QColor headerBackground(SignInRecordsGrid* grid)
{
    return grid->item(0, 0)->background().color();
}

// Row 1 is the first body row; column picks the cell whose text colour is read, so highlighted
// columns can be told apart from plain ones.
QColor bodyText(SignInRecordsGrid* grid, int column)
{
    return grid->item(1, column)->foreground().color();
}

} // namespace

class TestAccountHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fillAndReset();
    void daysSinceRegistration_data();
    void daysSinceRegistration();
    void mood_data();
    void mood();
    void signInRecords_data();
    void signInRecords();
    void autoSignInGate();
    void gridClicks();
    void appearanceFromFile();
    void previewDiscardedOnClose();
    void defaultsAndSave();
    void coloursBeyond24BitsKeptUnlessChanged();
    void avatar_data();
    void avatar();

private:
    // Looked up through the shell's window on each call, because the shell is rebuilt for every
    // test.
    AccountHomeView* home() { return m_shell->window().view<AccountHomeView>(); }
    AppearanceDialog* openDialog();

    // Shared by all tests but emptied in init, so settings and defaults files written by one test
    // never reach the next.
    QTemporaryDir m_folder;
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
};

void TestAccountHome::init()
{
    // A program folder of its own for every test: no "configure" folder yet.
    QVERIFY(m_folder.isValid());
    // Removed and then recreated, so the folder exists but is empty; the QTemporaryDir itself is
    // deleted only when it is destroyed.
    QDir(m_folder.path()).removeRecursively();
    QDir().mkpath(m_folder.path());
    // Set before the shell is created, so the views it builds resolve their settings paths inside
    // this folder.
    SettingsFile::setProgramFolder(m_folder.path());
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_shell->logInLocally();
    // Known session values that fillAndReset reads back; the mood holds markup so the test can
    // check that it stays literal.
    m_shell->changeAccount([](Session& s) {
        s.realName = QStringLiteral("李娜");
        s.registeredOn = QStringLiteral("2026-12-12");
        s.signInCount = 28;
        s.signInIncome = 9.8;
        s.signInStatAmount = QStringLiteral("0.50");
        s.signInStatNote = QStringLiteral("2026-01-01");
        s.moodText = QStringLiteral("<b>生活明朗</b>");
    });
    // Message boxes are hooked so tests read them from records(); clear() starts each test with
    // none.
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
}

void TestAccountHome::cleanup()
{
    // The shell is destroyed before the server, the reverse of creation, and the folder override
    // is dropped last.
    m_shell.reset();
    m_server.reset();
    SettingsFile::setProgramFolder({});
}

void TestAccountHome::fillAndReset()
{
    // Every figure first shows the session values; after logging out, each one shows its
    // placeholder and the account controls are disabled. The grid is disabled in both states.
    AccountHomeView* v = home();
    QCOMPARE(named<KitLabel>(v, "homeAccount")->text(), QStringLiteral("demo2"));
    QCOMPARE(v->figureText("homeGreeting"), QStringLiteral("亲爱的李娜欢迎您回来.."));
    QCOMPARE(v->figureText("registrationDate"), QStringLiteral("2026-12-12"));
    QCOMPARE(v->figureText("signInIncome"), QStringLiteral("9.8元"));
    QCOMPARE(v->figureText("signInCount"), QStringLiteral("28次"));
    QCOMPARE(v->figureText("signInBest"), QStringLiteral("0.50元"));
    QCOMPARE(v->figureText("signInBestNote"), QStringLiteral("2026-01-01"));
    // Plain text, never rich text.
    QCOMPARE(named<KitLabel>(v, "moodLabel")->text(), QStringLiteral("<b>生活明朗</b>"));
    QCOMPARE(named<KitLabel>(v, "moodLabel")->textFormat(), Qt::PlainText);
    QVERIFY(named<KitButton>(v, "autoSignInButton")->isEnabled());
    QVERIFY(!named<KitLink>(v, "setMoodLink")->isHidden());
    QVERIFY(!named<SignInRecordsGrid>(v, "signInGrid")->isEnabled());
    QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->item(0, 0)->font().pixelSize(), 19);

    // The view already built must update in place: v is the same widget before and after logging
    // out.
    m_shell->account().logOut();
    QCOMPARE(named<KitLabel>(v, "homeAccount")->text(), QStringLiteral("未登录"));
    QCOMPARE(v->figureText("homeGreeting"), QStringLiteral("请登录后使用相关服务.."));
    QCOMPARE(v->figureText("registrationDate"), QStringLiteral("0000:00:00"));
    QCOMPARE(v->figureText("registrationDays"), QStringLiteral("0"));
    QCOMPARE(v->figureText("signInIncome"), QStringLiteral("0元"));
    QCOMPARE(v->figureText("signInCount"), QStringLiteral("0次"));
    QCOMPARE(v->figureText("signInBestNote"), QStringLiteral("无"));
    QVERIFY(named<KitLabel>(v, "moodLabel")->text().isEmpty());
    QVERIFY(!named<KitButton>(v, "autoSignInButton")->isEnabled());
    QVERIFY(!named<KitButton>(v, "refreshSignInButton")->isEnabled());
    QVERIFY(named<KitLink>(v, "setMoodLink")->isHidden());
    QVERIFY(!named<SignInRecordsGrid>(v, "signInGrid")->isEnabled());
}

void TestAccountHome::daysSinceRegistration_data()
{
    // Each row pairs a registration text with the expected day count against the pinned clock. The
    // slash form and the form written with 年, 月 and 日 must parse like the dash form; the written
    // row lies ten days back.
    QTest::addColumn<QString>("registeredOn");
    QTest::addColumn<QString>("days");
    QTest::newRow("today") << "2026-12-13"
                           << "0";
    QTest::newRow("yesterday") << "2026-12-12"
                               << "1";
    QTest::newRow("slashes") << "2026/12/12"
                             << "1";
    QTest::newRow("written") << "2026年12月3日"
                             << "10";
}

void TestAccountHome::daysSinceRegistration()
{
    QFETCH(QString, registeredOn);
    QFETCH(QString, days);
    // Pinned so the expected counts do not depend on when the test runs, and set before
    // changeAccount so the refreshed figures use it.
    m_shell->platform().clock = QDateTime(QDate(2026, 12, 13), QTime(23, 59));
    m_shell->changeAccount([&](Session& s) { s.registeredOn = registeredOn; });
    QCOMPARE(home()->figureText("registrationDays"), days);
}

void TestAccountHome::mood_data()
{
    // answers is the queue of input-dialog results, nullopt meaning cancel. As the rows show, 100
    // ASCII or 50 Chinese characters are accepted, while 101 or 51 characters, or an empty text,
    // make the view ask again.
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("sent");    // empty: nothing sent
    QTest::addColumn<QString>("message"); // the box after the reply
    QTest::addColumn<bool>("changed");
    const QString ascii100(100, QLatin1Char('a'));
    const QString chinese50(50, QChar(0x4E2D));
    using Answers = QList<std::optional<QString>>;
    QTest::newRow("100 ASCII") << Answers{ascii100} << "成功" << ascii100 << "心情设置成功" << true;
    QTest::newRow("101 ASCII then 100")
        << Answers{ascii100 + "a", ascii100} << "成功" << ascii100 << "心情设置成功" << true;
    QTest::newRow("50 Chinese") << Answers{chinese50} << "成功" << chinese50 << "心情设置成功"
                                << true;
    // A rejected text is asked again, and a cancel then ends with no request and no message box.
    QTest::newRow("51 Chinese then cancel")
        << Answers{chinese50 + QChar(0x4E2D), std::nullopt} << "成功"
        << ""
        << "" << false;
    QTest::newRow("empty then cancel") << Answers{QString(), std::nullopt} << "成功"
                                       << ""
                                       << "" << false;
    // A service reply other than 成功 is shown verbatim and leaves the mood unchanged.
    QTest::newRow("refused") << Answers{QStringLiteral("新心情")} << "内容含有敏感词"
                             << "新心情"
                             << "内容含有敏感词" << false;
    QTest::newRow("network") << Answers{QStringLiteral("新心情")} << ""
                             << "新心情" << ServiceNotices::networkFailureText() << false;
}

void TestAccountHome::mood()
{
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(QString, reply);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    answer(*m_server, "shezhixinqing.php", reply);
    m_shell->platform().inputAnswers = answers;
    const QString before = named<KitLabel>(home(), "moodLabel")->text();
    // waitFor runs the coroutine to completion, so the checks see its final state.
    QCoro::waitFor(home()->setMood());
    // Each re-ask starts from the text just entered.
    QCOMPARE(m_shell->platform().inputInitials.size(), answers.size());
    // The first prompt starts from the label's current text, and the second from the rejected
    // answer, so the user can shorten it rather than retype it.
    QCOMPARE(m_shell->platform().inputInitials.first(), before);
    if (answers.size() > 1)
        QCOMPARE(m_shell->platform().inputInitials.at(1), answers.first().value_or(QString()));
    if (sent.isEmpty()) {
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(m_server->requestCount(), 1);
        // Fields 1 to 3 are the account, the login password and the new mood; field 0 is not
        // checked here.
        QCOMPARE(sentFields(m_server->requests().constFirst()).mid(1, 3),
                 (QStringList{"demo2", m_shell->session().loginPassword, sent}));
        QCOMPARE(MessageBoxHook::last().text, message);
    }
    // The label and the session change together and only on success; otherwise both keep the old
    // text.
    QCOMPARE(named<KitLabel>(home(), "moodLabel")->text(), changed ? sent : before);
    QCOMPARE(m_shell->session().moodText, changed ? sent : before);
}

void TestAccountHome::signInRecords_data()
{
    // rows is -1 for replies that must warn and change nothing, 0 for an empty list with the
    // no-records picture, and 7 for the nine entries of which the grid shows seven.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("message");
    QStringList entries;
    // Nine entries, each of five '#'-separated fields, whose name, amount and minute vary with i
    // and whose day is i padded to two digits; they are joined with "*&*" below.
    for (int i = 1; i <= 9; ++i)
        entries << QStringLiteral("Q%1#手动领取#PC#0.3%1#2026-12-%2 08:3%1:00")
                       .arg(i)
                       .arg(i, 2, 10, QLatin1Char('0'));
    // After 成功 come count, income, best amount, its note, then the entries, as the figure checks
    // below read back 30, 10.5 and 0.60.
    QTest::newRow("nine") << "成功#<>#30#<>#10.5#<>#0.60#<>#2026-12-09#<>#" + entries.join("*&*")
                          << 7 << false << "";
    // 无记录 in the entries field means an empty list: no body rows, and the picture shown.
    QTest::newRow("none") << "成功#<>#30#<>#10.5#<>#0.60#<>#2026-12-09#<>#无记录" << 0 << true
                          << "";
    QTest::newRow("refused") << "失败#<>#账户异常" << -1 << false << "失败#<>#账户异常";
    QTest::newRow("network") << "" << -1 << false << ServiceNotices::networkFailureText();
}

void TestAccountHome::signInRecords()
{
    QFETCH(QString, reply);
    QFETCH(int, rows);
    QFETCH(bool, picture);
    QFETCH(QString, message);
    answer(*m_server, "qiandaojilu.php", reply);
    AccountHomeView* v = home();
    QCoro::waitFor(v->refreshSignInRecords());
    QCOMPARE(m_server->requestCount(), 1);
    // Four request fields whatever the reply.
    QCOMPARE(sentFields(m_server->requests().constFirst()).size(), 4);
    // isVisible also needs the window on screen, so it is paired with the view's own visibility;
    // the isHidden check below tests the widget's own flag alone.
    QCOMPARE(named<QLabel>(v, "noRecordsPicture")->isVisible(), picture && v->isVisible());
    QCOMPARE(!named<QLabel>(v, "noRecordsPicture")->isHidden(), picture);
    if (rows < 0) {
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
        // On failure the figures keep the values set in init, and the grid stays disabled.
        QCOMPARE(v->figureText("signInCount"), QStringLiteral("28次"));
        QVERIFY(!named<SignInRecordsGrid>(v, "signInGrid")->isEnabled());
        return;
    }
    QVERIFY(MessageBoxHook::records().isEmpty());
    QCOMPARE(v->figureText("signInCount"), QStringLiteral("30次"));
    QCOMPARE(v->figureText("signInIncome"), QStringLiteral("10.5元"));
    QCOMPARE(v->figureText("signInBest"), QStringLiteral("0.60元"));
    QCOMPARE(v->figureText("signInBestNote"), QStringLiteral("2026-12-09"));
    QCOMPARE(m_shell->session().signInCount, 30);
    QVERIFY(named<SignInRecordsGrid>(v, "signInGrid")->isEnabled());
    // Header text of column 7, trailing space included.
    QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->cellText(0, 7), QStringLiteral("状态 "));
    if (rows == 7) {
        // Row 1 holds the first entry: its timestamp is split into a date cell and a time cell,
        // the time cut to hours and minutes.
        QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->cellText(1, 0), QStringLiteral("Q1"));
        QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->cellText(1, 1),
                 QStringLiteral("2026-12-01"));
        QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->cellText(1, 6),
                 QStringLiteral("08:31"));
        // Row 7 is the last body row shown, so entries 8 and 9 do not appear.
        QCOMPARE(named<SignInRecordsGrid>(v, "signInGrid")->cellText(7, 0), QStringLiteral("Q7"));
    } else {
        QVERIFY(named<SignInRecordsGrid>(v, "signInGrid")->cellText(1, 0).isEmpty());
    }
}

void TestAccountHome::autoSignInGate()
{
    // Counts emissions: a level that may not use auto sign-in must emit nothing.
    QSignalSpy requested(home(), &AccountHomeView::autoSignInRequested);
    m_shell->changeAccount([](Session& s) { s.level = QStringLiteral("个人普通版"); });
    named<KitButton>(home(), "autoSignInButton")->click();
    QCOMPARE(requested.size(), 0);
    // The refusal is an information box, not a warning.
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("您当前的级别不能使用该功能"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));
    m_shell->changeAccount([](Session& s) { s.level = QStringLiteral("企业标准版"); });
    // A level that allows the feature emits exactly once.
    named<KitButton>(home(), "autoSignInButton")->click();
    QCOMPARE(requested.size(), 1);
}

AppearanceDialog* TestAccountHome::openDialog()
{
    home()->openAppearance();
    // Found as a child of the window, so the dialog is parented there.
    return m_shell->window().findChild<AppearanceDialog*>();
}

void TestAccountHome::gridClicks()
{
    answer(*m_server, "qiandaojilu.php",
           "成功#<>#1#<>#0.3#<>#0.3#<>#2026-12-01#<>#Q1#手动领取#PC#0.30#2026-12-01 08:30:00");
    AccountHomeView* v = home();
    QCoro::waitFor(v->refreshSignInRecords());
    // Shown so the viewport has a layout for the mouse positions computed next.
    m_shell->window().show();
    SignInRecordsGrid* grid = named<SignInRecordsGrid>(v, "signInGrid");
    const QPoint body(grid->columnViewportPosition(1) + 10, grid->rowViewportPosition(2) + 5);
    // A double-click on a body cell opens no dialog.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, body);
    QVERIFY(!m_shell->window().findChild<AppearanceDialog*>());
    // The right button changes nothing; a left click leaves no selection.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, body);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, body);
    // After the right click and then the left click, nothing is left selected.
    QVERIFY(grid->selectedItems().isEmpty());
    const QPoint header(grid->columnViewportPosition(3) + 10, grid->rowViewportPosition(0) + 5);
    // A double-click on header row 0 opens the modal appearance dialog.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, header);
    AppearanceDialog* dialog = m_shell->window().findChild<AppearanceDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("个性化设置"));
    QCOMPARE(dialog->size(), QSize(254, 344));
    dialog->close();
}

void TestAccountHome::appearanceFromFile()
{
    AccountHomeView* v = home();
    // No folder: the built-in colours.
    QCOMPARE(headerBackground(named<SignInRecordsGrid>(v, "signInGrid")), QColor(240, 240, 240));
    QCOMPARE(named<KitLabel>(v, "homeAccount")->colour(), QColor(66, 132, 245));
    // Colours are stored as decimal Windows COLORREF values, 0x00BBGGRR: bt=255 is red and
    // tsshu=65280 is green.
    TestFiles::write(SettingsFile::settingsPath(), "[tj]\r\nbt=255\r\ntsshu=65280\r\n");
    // Rereads the file. Keys it lacks, such as the body text colour, keep their defaults, hence
    // 96,96,96 in column 0.
    v->applyAppearance();
    QCOMPARE(headerBackground(named<SignInRecordsGrid>(v, "signInGrid")), QColor(255, 0, 0));
    QCOMPARE(bodyText(named<SignInRecordsGrid>(v, "signInGrid"), 0), QColor(96, 96, 96));
    // tsshu colours both the highlighted income column and the highlighted time column.
    QCOMPARE(
        bodyText(named<SignInRecordsGrid>(v, "signInGrid"), SignInRecordsGrid::HighlightedIncome),
        QColor(0, 255, 0));
    QCOMPARE(
        bodyText(named<SignInRecordsGrid>(v, "signInGrid"), SignInRecordsGrid::HighlightedTime),
        QColor(0, 255, 0));
    AppearanceDialog* dialog = openDialog();
    // The dialog reads the same file: bt as written, and xq at its default 8409343 because the
    // file lacks it.
    QCOMPARE(named<ColourSwatch>(dialog, "swatch_bt")->colorRef(), quint32(255));
    QCOMPARE(named<ColourSwatch>(dialog, "swatch_xq")->colorRef(), quint32(8409343));
    dialog->close();
}

void TestAccountHome::previewDiscardedOnClose()
{
    AccountHomeView* v = home();
    AppearanceDialog* dialog = openDialog();
    // pick previews on the home view at once, before any save.
    named<ColourSwatch>(dialog, "swatch_bxnr")->pick(0x0000FF); // red
    QCOMPARE(bodyText(named<SignInRecordsGrid>(v, "signInGrid"), 0), QColor(255, 0, 0));
    QCOMPARE(
        bodyText(named<SignInRecordsGrid>(v, "signInGrid"), SignInRecordsGrid::HighlightedTime),
        QColor(255, 0, 0));
    // Picking bxnr moved the tsshu swatch to the same value.
    QCOMPARE(named<ColourSwatch>(dialog, "swatch_tsshu")->colorRef(), quint32(0x0000FF));
    named<ColourSwatch>(dialog, "swatch_yhm")->pick(0x00FF00);
    QCOMPARE(named<KitLabel>(v, "homeAccount")->colour(), QColor(0, 255, 0));
    // Closing without saving reverts every preview and writes no file.
    dialog->close();
    QCOMPARE(bodyText(named<SignInRecordsGrid>(v, "signInGrid"), 0), QColor(96, 96, 96));
    QCOMPARE(
        bodyText(named<SignInRecordsGrid>(v, "signInGrid"), SignInRecordsGrid::HighlightedTime),
        QColor(96, 96, 96));
    QCOMPARE(named<KitLabel>(v, "homeAccount")->colour(), QColor(66, 132, 245));
    QVERIFY(!QFile::exists(SettingsFile::settingsPath()));
}

void TestAccountHome::defaultsAndSave()
{
    AccountHomeView* v = home();
    // A section ahead of [tj] must come through a save unchanged.
    const QByteArray other = "[main]\r\nname=x\r\n\r\n";
    TestFiles::write(SettingsFile::settingsPath(), other + "[tj]\r\nbt=255\r\n");
    AppearanceDialog* dialog = openDialog();
    // No defaults file: the built-in colours.
    dialog->restoreDefaults();
    QCOMPARE(dialog->shownColours(), AppearanceColours());
    QVERIFY(QFile::exists(SettingsFile::settingsPath()));
    named<ColourSwatch>(dialog, "swatch_bt")->pick(0xFF0000); // blue
    // Writes every [tj] key in a fixed order after the untouched section: the picked 0xFF0000 is
    // stored as 16711680 and shows as blue.
    dialog->save();
    QFile file(SettingsFile::settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             other + "[tj]\r\nbt=16711680\r\nbtwb=8421504\r\nbxnr=6316128\r\ntsshu=6316128\r\n"
                     "yhm=16090178\r\nxq=8409343\r\n");
    QCOMPARE(headerBackground(named<SignInRecordsGrid>(v, "signInGrid")), QColor(0, 0, 255));
    // After saving, the dialog is either gone or hidden.
    QVERIFY(!m_shell->window().findChild<AppearanceDialog*>() ||
            !m_shell->window().findChild<AppearanceDialog*>()->isVisible());

    // A defaults file is read by "默认" only.
    TestFiles::write(SettingsFile::defaultsPath(), "[tj]\r\nxq=255\r\n");
    dialog = openDialog();
    QCOMPARE(named<ColourSwatch>(dialog, "swatch_xq")->colorRef(), quint32(8409343));
    dialog->restoreDefaults();
    QCOMPARE(named<ColourSwatch>(dialog, "swatch_xq")->colorRef(), quint32(255));
    dialog->close();
}

void TestAccountHome::coloursBeyond24BitsKeptUnlessChanged()
{
    AccountHomeView* v = home();
    // bt has all 32 bits set, and btwb and yhm go beyond 24 bits. Only the low 24 bits are shown,
    // so bt shows as white.
    TestFiles::write(SettingsFile::settingsPath(),
                     "[tj]\r\nbt=4294967295\r\nbtwb=16777471\r\n"
                     "bxnr=6316128\r\ntsshu=6316128\r\nyhm=33554432\r\n"
                     "xq=8409343\r\n");
    v->applyAppearance();
    QCOMPARE(headerBackground(named<SignInRecordsGrid>(v, "signInGrid")), QColor(255, 255, 255));
    AppearanceDialog* dialog = openDialog();
    named<ColourSwatch>(dialog, "swatch_yhm")->pick(0x00FF00);
    // Unchanged values are written back exactly as read, high bits included; only yhm becomes
    // 65280.
    dialog->save();
    QFile file(SettingsFile::settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the colour the user changed is written as a new value.
    QCOMPARE(file.readAll(), QByteArray("[tj]\r\nbt=4294967295\r\nbtwb=16777471\r\n"
                                        "bxnr=6316128\r\ntsshu=6316128\r\nyhm=65280\r\n"
                                        "xq=8409343\r\n"));
    QCOMPARE(named<KitLabel>(v, "homeAccount")->colour(), QColor(0, 255, 0));
}

void TestAccountHome::avatar_data()
{
    // confirm is the answer queued for the confirmation box, and message is the box after the
    // upload, empty when cancelled.
    QTest::addColumn<int>("confirm");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("stored") << int(SystemMessageBox::OkResult) << "成功" << true << "头像上传成功";
    QTest::newRow("refused") << int(SystemMessageBox::OkResult) << "失败" << false
                             << "头像上传失败,请稍后重试";
    QTest::newRow("network") << int(SystemMessageBox::OkResult) << "" << false
                             << "头像上传失败,请稍后重试";
    QTest::newRow("cancelled") << int(SystemMessageBox::CancelResult) << "成功" << false << "";
}

void TestAccountHome::avatar()
{
    QFETCH(int, confirm);
    QFETCH(QString, reply);
    QFETCH(bool, kept);
    QFETCH(QString, message);
    answer(*m_server, "touxiang.php", reply);
    const QByteArray before = m_shell->session().avatarImage;
    QTemporaryDir pictures;
    const QString path = pictures.filePath("wide.bmp");
    // A 2:1 picture, so the 100x100 size checked below shows that the upload is made square.
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(QColor(200, 30, 30));
    QVERIFY(wide.save(path, "BMP"));
    // Listing the program folder before and after shows that the change leaves no file there.
    const QStringList folderBefore =
        QDir(SettingsFile::programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The fake file dialog returns this path on its next call.
    m_shell->platform().nextFileName = path;
    MessageBoxHook::setNextAnswer(confirm);
    QCoro::waitFor(home()->changeAvatar());

    // The fake records the dialog's title and filter joined by '|'.
    QCOMPARE(m_shell->platform().fileDialogCalls.last(),
             QStringLiteral("选择头像文件|图片文件(*.jpg;*.bmp;*.png;*.gif)"));
    QCOMPARE(MessageBoxHook::records().first().text, QStringLiteral("是否确认更改并上传新头像？"));
    QCOMPARE(MessageBoxHook::records().first().icon, int(SystemMessageBox::IconInformation));
    QCOMPARE(QDir(SettingsFile::programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             folderBefore);
    if (confirm == int(SystemMessageBox::CancelResult)) {
        QCOMPARE(m_server->requestCount(), 0);
    } else {
        QCOMPARE(m_server->requestCount(), 1);
        const QStringList body = GbkText::decode(m_server->requests().constFirst().body).split(Sep);
        // Tag and three fields, no digest.
        QCOMPARE(body.size(), 4);
        QCOMPARE(body.mid(0, 3), (QStringList{"zb_", "demo2", m_shell->session().loginPassword}));
        // Field 3 is the Base64 JPEG of the resized picture.
        const QImage sent = QImage::fromData(QByteArray::fromBase64(body.at(3).toLatin1()), "JPEG");
        QCOMPARE(sent.size(), QSize(100, 100));
        QCOMPARE(MessageBoxHook::last().text, message);
    }
    // The session avatar changes only on a stored upload; a failure or a cancel keeps the previous
    // bytes.
    QCOMPARE(m_shell->session().avatarImage != before, kept);
    const QImage shown = named<QLabel>(home(), "homeAvatar")->pixmap().toImage();
    // A pixel inside the label is tested for the red fill, which tells the new picture from the
    // old one.
    QCOMPARE(shown.pixelColor(40, 40).red() > 150 && shown.pixelColor(40, 40).green() < 90, kept);
}

QTEST_MAIN(TestAccountHome)
#include "tst_account_home.moc"

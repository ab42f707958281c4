// Against the demo service, end to end: a logged-in user finds the records of every kind,
// a new order among them, exports them, sets the mood and a new avatar, and sees both
// again after signing in anew.

#include "DemoServiceRunner.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "account/AccountHomeView.h"
#include "account/core/SettingsFile.h"
#include "records/RecordsGrid.h"
#include "records/RecordsView.h"
#include "session/LoginView.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"

#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

// Runs a single end-to-end test. logIn is static so that it can serve both the first shell and the
// second one, which is built after the first is destroyed.
class TestRecordsDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsMoodAndAvatar();

private:
    static void logIn(ShellHarness& shell);
};

void TestRecordsDemo::logIn(ShellHarness& shell)
{
    LoginView* login = shell.window().view<LoginView>();
    named<QLineEdit>(login, "accountEdit")->setText(QStringLiteral("demo2"));
    named<QLineEdit>(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    named<KitButton>(login, "loginButton")->click();
    // Waits up to 20 s for the session to report a login after the button is clicked.
    QVERIFY(QTest::qWaitFor([&] { return shell.session().loggedIn; }, 20000));
}

void TestRecordsDemo::recordsMoodAndAvatar()
{
    QTemporaryDir folder;
    // The settings file is written into a fresh temporary folder; the last line of the test sets
    // the folder back to empty.
    SettingsFile::setProgramFolder(folder.path());
    // The service outlives both shells, so whatever it stores during the first session is still
    // there for the second login.
    DemoServiceRunner service;
    QVERIFY(service.isRunning());
    // Declared outside the inner block so the avatar bytes can still be compared once the first
    // shell is gone.
    QByteArray uploaded;
    {
        // Scoped to the block, so it is destroyed before the second shell logs in.
        ShellHarness shell(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
        shell.platform().clock = QDateTime::currentDateTime();
        logIn(shell);
        MessageBoxHook::clear();

        // An order placed now is listed among today's records.
        const QString placed =
            QCoro::waitFor(shell.context().client()->call(QStringLiteral("chongzhijiekou.php"),
                                                          {"demo2", "pass1234", "pay123456",
                                                           "话费充值", "13912345678", "10", "9.9"}))
                .text;
        // The call's reply text must begin with 成功; the whole reply is printed if it does not.
        QVERIFY2(placed.startsWith(QStringLiteral("成功")), qPrintable(placed));

        RecordsView* records = shell.window().view<RecordsView>();
        named<QComboBox>(records, "recordPreset")->setCurrentText(QStringLiteral("最近三十天"));
        // Every kind must return at least one row within the last thirty days.
        const QStringList kinds = {"缴费充值记录", "签到收入记录", "账户充值记录",
                                   "资金提现记录", "综合查询记录", "开通升级记录"};
        QString someOrder;
        for (const QString& kind : kinds) {
            named<QComboBox>(records, "recordKind")->setCurrentText(kind);
            QCoro::waitFor(records->query());
            QVERIFY2(named<RecordsGrid>(records, "recordsGrid")->model()->rowCount() > 0,
                     qPrintable(kind));
            // Because an empty kind fails first, this always takes column 1 of row 0 from the
            // first kind, 缴费充值记录; exactly one row is expected for it later.
            if (someOrder.isEmpty())
                someOrder = named<RecordsGrid>(records, "recordsGrid")
                                ->model()
                                ->index(0, 1)
                                .data()
                                .toString();
        }
        // None of the queries above may have raised a message box.
        QVERIFY(MessageBoxHook::records().isEmpty());
        named<QComboBox>(records, "recordKind")->setCurrentText(QStringLiteral("缴费充值记录"));
        // The range is narrowed to today so the order placed above can be looked for by its number
        // in column 3.
        named<QComboBox>(records, "recordPreset")->setCurrentText(QStringLiteral("今天"));
        QCoro::waitFor(records->query());
        bool found = false;
        for (int row = 0; row < named<RecordsGrid>(records, "recordsGrid")->model()->rowCount();
             ++row)
            found = found || named<RecordsGrid>(records, "recordsGrid")
                                     ->model()
                                     ->index(row, 3)
                                     .data()
                                     .toString() == "13912345678";
        QVERIFY(found);

        // Exported as on screen.
        shell.platform().nextSaveFileName = folder.filePath("today.csv");
        records->exportRows();
        QFile csv(folder.filePath("today.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().contains("13912345678"));

        // One order found again by its number.
        named<QComboBox>(records, "recordKind")->setCurrentText(QStringLiteral("指定订单号"));
        named<QLineEdit>(records, "orderNumber")->setText(someOrder);
        QCoro::waitFor(records->query());
        QCOMPARE(named<RecordsGrid>(records, "recordsGrid")->model()->rowCount(), 1);

        AccountHomeView* home = shell.window().view<AccountHomeView>();
        // Supplies the text that the mood prompt will return.
        shell.platform().inputAnswers = {QStringLiteral("今天也要开心")};
        QCoro::waitFor(home->setMood());
        QCOMPARE(named<KitLabel>(home, "moodLabel")->text(), QStringLiteral("今天也要开心"));

        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(20, 160, 60));
        QVERIFY(picture.save(folder.filePath("new.png")));
        shell.platform().nextFileName = folder.filePath("new.png");
        // Answers the next message box with OK so that changeAvatar can finish.
        MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
        QCoro::waitFor(home->changeAvatar());
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("头像上传成功"));
        uploaded = shell.session().avatarImage;
        QVERIFY(uploaded.startsWith("\xFF\xD8\xFF"));
    }
    // A new login shows what the service kept.
    ShellHarness again(service.serviceUrl(), service.fileUrl(), service.outsideOrigin());
    // A new shell has no state from the first one, so the avatar and the mood can only have come
    // from the service.
    logIn(again);
    QCOMPARE(again.session().avatarImage, uploaded);
    QCOMPARE(named<KitLabel>(again.window().view<AccountHomeView>(), "moodLabel")->text(),
             QStringLiteral("今天也要开心"));
    SettingsFile::setProgramFolder({});
}

QTEST_MAIN(TestRecordsDemo)
#include "tst_records_demo.moc"

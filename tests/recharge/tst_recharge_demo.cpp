// End to end against the demo service: sign in as a seeded account, price and order a
// mobile recharge from the recharge view; the balances follow the service.
#include "ShellHarness.h"

#include "DemoDatabase.h"
#include "DemoServer.h"
#include "RequestLog.h"

#include "protocol/HttpTransport.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobilePage.h"
#include "recharge/PayPasswordDialog.h"
#include "recharge/RechargeView.h"
#include "session/LoginView.h"
#include "shell/MainWindow.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBoxHook.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

class RechargeDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mobileRecharge();

private:
    bool waitIdle();

    QTemporaryDir m_dir;
    DemoDatabase m_database;
    DemoServer* m_server = nullptr;
    std::unique_ptr<ShellHarness> m_shell;
};

void RechargeDemoTest::initTestCase()
{
    RequestLog::setEnabled(false);
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_database.open(m_dir.filePath(QStringLiteral("demo.sqlite"))), qPrintable(m_database.errorString()));
    m_server = new DemoServer(&m_database, this);
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0, 0, 0), qPrintable(m_server->errorString()));
    const QString host = QStringLiteral("http://127.0.0.1:%1");
    m_shell = std::make_unique<ShellHarness>(host.arg(m_server->servicePort()) + QLatin1Char('/'),
                                             host.arg(m_server->filePort()) + QLatin1Char('/'),
                                             host.arg(m_server->outsidePort()));
    m_shell->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
}

bool RechargeDemoTest::waitIdle()
{
    HttpTransport* transport = m_shell->context().transport();
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (transport->findChildren<QNetworkReply*>().isEmpty())
            return true;
        QTest::qWait(5);
    }
    return false;
}

void RechargeDemoTest::mobileRecharge()
{
    LoginView* login = m_shell->window().loginView();
    login->accountEdit()->setText(QStringLiteral("demo2"));
    login->passwordEdit()->setText(QStringLiteral("pass1234"));
    login->loginButton()->click();
    QTRY_VERIFY(m_shell->session().LoggedIn);
    QVERIFY(waitIdle());
    const AccountRecord before = *m_database.account(QStringLiteral("demo2"));
    QCOMPARE(m_shell->session().CreditBalance, before.credit / 100.0);

    m_shell->window().NavigateTo(2);
    RechargeView* view = m_shell->window().rechargeView();
    MobilePage* page = view->mobilePage();
    page->numberEdit()->setText(QStringLiteral("13800138000"));
    QVERIFY(waitIdle());
    QVERIFY(page->carrierLine()->text().endsWith(QStringLiteral("移动运营商")));
    QCOMPARE(page->priceLine()->text(), QStringLiteral("98.5元"));
    QTest::mouseClick(page->tileOf(QStringLiteral("50")), Qt::LeftButton);
    QVERIFY(waitIdle());
    QCOMPARE(page->priceLine()->text(), QStringLiteral("49.5元"));
    QVERIFY(page->submitButton()->isEnabled());

    page->submitButton()->click();
    QPointer<PayPasswordDialog> dialog = PayPasswordDialog::current();
    QVERIFY(dialog);
    QCOMPARE(dialog->amountLine()->text(), QStringLiteral("49.5元"));
    dialog->payPasswordEdit()->setText(QStringLiteral("pay123456"));
    dialog->payButton()->click();
    QVERIFY(waitIdle());
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("订单提交成功，等待充值"));

    const AccountRecord after = *m_database.account(QStringLiteral("demo2"));
    QCOMPARE(after.credit, before.credit - 4950);
    QCOMPARE(after.frozen, before.frozen + 4950);
    QCOMPARE(m_shell->session().CreditBalance, after.credit / 100.0);
    QCOMPARE(m_shell->session().FrozenCredit, after.frozen / 100.0);
}

QTEST_MAIN(RechargeDemoTest)
#include "tst_recharge_demo.moc"

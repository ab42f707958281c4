// Password recovery: the window, the image code and its cookie, the checks and every reply.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "protocol/HttpTransport.h"
#include "protocol/ServiceClient.h"
#include "session/LoginView.h"
#include "session/RecoverPasswordView.h"
#include "ui/KitButton.h"
#include "ui/KitLink.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QtTest>

namespace {

// Encodes a 114x49 image filled with one colour as PNG bytes, so each colour gives a distinct
// expected picture. The view's picture bytes are compared with a fresh call for the same colour,
// so the comparisons rely on the same colour always encoding to the same bytes.
QByteArray picture(const QColor& colour)
{
    QImage image(114, 49, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Every slot runs against a new loopback server and shell made in init and dropped in cleanup, so
// canned replies and recorded requests never carry over between rows.
class RecoverPasswordViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithAPicture();
    void checks_data();
    void checks();
    void failuresRenewTheCode_data();
    void failuresRenewTheCode();
    void otherReplyChangesNothing();
    void successCloses();
    void pictureClickFetchesAgain();
    void closingDuringAFetch();

private:
    void answerPicture(const QColor& colour);
    void answer(const QString& reply);
    qsizetype requestsTo(const QByteArray& path) const;
    void openWindow();
    void fill(const QString& account, const QString& phone, const QString& code);

    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    // A QPointer, so it turns null when the window deletes itself; successCloses and
    // closingDuringAFetch wait on that with QTRY_VERIFY(!m_view), and cleanup's delete then does
    // nothing.
    QPointer<RecoverPasswordView> m_view;
};

void RecoverPasswordViewTest::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    // The shell is built from the server's base URL, so the server has to be started first.
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    // The red picture is registered before any window opens, so the fetch made on opening always
    // gets red; tests that expect a renewal swap in another colour afterwards.
    answerPicture(Qt::red);
}

void RecoverPasswordViewTest::cleanup()
{
    // Teardown runs in the reverse order of construction: the view, then the shell, then the
    // server.
    delete m_view;
    m_shell.reset();
    m_server.reset();
}

// Every picture reply sets the same cookie. Replacing the reply with another colour keeps it, and
// failuresRenewTheCode checks that the submit sends back only the name=value pair, without the
// Path and HttpOnly attributes.
void RecoverPasswordViewTest::answerPicture(const QColor& colour)
{
    CannedResponse response;
    response.headerLines = {"Content-Type: image/png",
                            "Set-Cookie: VDCODE=0123abcd; Path=/; HttpOnly"};
    response.body = picture(colour);
    m_server->setResponse("/zhyzm.php", response);
}

void RecoverPasswordViewTest::answer(const QString& reply)
{
    m_server->setReplyText("/zhmm.php", reply);
}

// The comparison adds 0 or 1 per recorded request; after one picture fetch, a renewal and a
// submit, requestsTo("/zhyzm.php") gives 2.
qsizetype RecoverPasswordViewTest::requestsTo(const QByteArray& path) const
{
    qsizetype count = 0;
    for (const RecordedRequest& request : m_server->requests())
        count += request.target() == path;
    return count;
}

void RecoverPasswordViewTest::openWindow()
{
    // The login view's link opens the window beside the main window.
    m_shell->window()
        .view<LoginView>()
        ->findChild<KitLink*>(QStringLiteral("recoverLink"))
        ->clicked();
    // The recovery window is found as a child of the main window even though it is a separate
    // top-level window.
    m_view = m_shell->window().findChild<RecoverPasswordView*>();
    QVERIFY(m_view);
    QVERIFY(m_view->isVisible());
    QVERIFY(m_view->isWindow());
    QCOMPARE(m_view->size(), QSize(304, 348));
    QVERIFY(!m_view->isModal());
    // The picture arrives asynchronously, so QTRY polls until the red bytes from init are shown.
    QTRY_COMPARE(m_view->codePictureBytes(), picture(Qt::red));
}

void RecoverPasswordViewTest::fill(const QString& account, const QString& phone,
                                   const QString& code)
{
    // setText fills the boxes directly, without key events or focus changes.
    named<QLineEdit>(m_view, "accountEdit")->setText(account);
    named<QLineEdit>(m_view, "phoneEdit")->setText(phone);
    named<QLineEdit>(m_view, "codeEdit")->setText(code);
}

void RecoverPasswordViewTest::opensWithAPicture()
{
    openWindow();
    QCOMPARE(requestsTo("/zhyzm.php"), 1);
    // first() is the picture fetch, because it is the only request made so far.
    const RecordedRequest fetch = m_server->requests().first();
    QCOMPARE(fetch.method(), QByteArray("GET"));
    QVERIFY(fetch.body.isEmpty());
    // The link again brings the same window to the front.
    m_shell->window()
        .view<LoginView>()
        ->findChild<KitLink*>(QStringLiteral("recoverLink"))
        ->clicked();
    // A second click on the link must reuse the open window and not create another one.
    QCOMPARE(m_shell->window().findChildren<RecoverPasswordView*>().size(), 1);
}

void RecoverPasswordViewTest::checks_data()
{
    QTest::addColumn<QStringList>("values");
    // The placeholder rows leave the box silent and only move focus; a 10-digit phone or a
    // 5-character code also brings an error box.
    QTest::addColumn<QString>("message"); // empty: focus only
    QTest::addColumn<QString>("focused");

    QTest::newRow("account placeholder") << QStringList{"用户名", "13987654321", "ABC234"} << ""
                                         << "accountEdit";
    QTest::newRow("phone empty") << QStringList{"demo2", "", "ABC234"} << ""
                                 << "phoneEdit";
    QTest::newRow("code placeholder") << QStringList{"demo2", "13987654321", "验证码"} << ""
                                      << "codeEdit";
    QTest::newRow("10-digit phone")
        << QStringList{"demo2", "1398765432", "ABC234"} << "请输入正确的手机号"
        << "phoneEdit";
    QTest::newRow("5-character code")
        << QStringList{"demo2", "13987654321", "ABC23"} << "请输入正确的验证码"
        << "codeEdit";
}

void RecoverPasswordViewTest::checks()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(QString, focused);

    openWindow();
    fill(values.at(0), values.at(1), values.at(2));
    // Focus is put on the button first, so the focus check proves the view moved it to the
    // offending box.
    named<KitButton>(m_view, "recoverButton")->setFocus();
    named<KitButton>(m_view, "recoverButton")->click();
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        const MessageBoxRecord box = MessageBoxHook::last();
        QVERIFY(box.system);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QStringLiteral("错误"));
        QCOMPARE(box.icon, 0);
    }
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString(),
                 focused);
    // No row reaches the submit request; every check fails before anything is sent.
    QCOMPARE(requestsTo("/zhmm.php"), 0);
}

void RecoverPasswordViewTest::failuresRenewTheCode_data()
{
    QTest::addColumn<QString>("reply");
    // Every row, including the empty reply, expects a fresh picture; only the empty reply shows no
    // box.
    QTest::addColumn<QString>("message"); // empty: no box

    QTest::newRow("no match") << "失败"
                              << "用户名或注册手机号不正确,请正确填写";
    QTest::newRow("wrong code") << "验证码不正确"
                                << "验证码不正确,请确认后重新提交";
    QTest::newRow("once an hour") << "一个小时内只能找回一次"
                                  << "为了您的账户安全,密码找回功能每小时仅能使用一次,请稍后再试";
    QTest::newRow("not sent") << "发送不成功"
                              << "未知原因导致密码找回短信发送失败,请稍后再试,或联系管理员";
    QTest::newRow("empty") << ""
                           << "";
}

void RecoverPasswordViewTest::failuresRenewTheCode()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);

    openWindow();
    answer(reply);
    // The second picture is blue, so the renewal can be told apart from the red one fetched on
    // opening.
    answerPicture(Qt::blue);
    fill(QStringLiteral("demo2"), QStringLiteral("13987654321"), QStringLiteral("ABC234"));
    named<KitButton>(m_view, "recoverButton")->click();
    // The button is disabled at once on click and comes back only after the reply has been
    // handled.
    QVERIFY(!named<KitButton>(m_view, "recoverButton")->isEnabled());
    QTRY_VERIFY(named<KitButton>(m_view, "recoverButton")->isEnabled());

    // The request carried the three boxes and the picture's cookie.
    QCOMPARE(requestsTo("/zhmm.php"), 1);
    for (const RecordedRequest& request : m_server->requests()) {
        if (request.target() != "/zhmm.php")
            continue;
        QCOMPARE(request.header("Cookie"), QByteArray("VDCODE=0123abcd"));
        QCOMPARE(request.frameFields(), (QStringList{"demo2", "13987654321", "ABC234"}));
    }
    QTRY_COMPARE(m_view->codePictureBytes(), picture(Qt::blue));
    QCOMPARE(requestsTo("/zhyzm.php"), 2);
    // On failure the code box goes back to its placeholder and the phone box keeps what was typed.
    QCOMPARE(named<QLineEdit>(m_view, "codeEdit")->text(), QStringLiteral("验证码"));
    QCOMPARE(named<QLineEdit>(m_view, "phoneEdit")->text(), QStringLiteral("13987654321"));
    QCOMPARE(MessageBoxHook::records().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QVERIFY(MessageBoxHook::last().system);
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().title, QStringLiteral("找回失败"));
        QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconError));
    }
    QVERIFY(m_view->isVisible());
}

// A reply that is not one of the known ones gets no box and no new picture, and the typed code
// stays.
void RecoverPasswordViewTest::otherReplyChangesNothing()
{
    openWindow();
    answer(QStringLiteral("请求字段数量不符"));
    fill(QStringLiteral("demo2"), QStringLiteral("13987654321"), QStringLiteral("ABC234"));
    named<KitButton>(m_view, "recoverButton")->click();
    // Two requests: the picture fetch made on opening and the submit.
    QVERIFY(m_server->waitForRequests(2));
    QTRY_VERIFY(named<KitButton>(m_view, "recoverButton")->isEnabled());
    QCOMPARE(named<QLineEdit>(m_view, "codeEdit")->text(), QStringLiteral("ABC234"));
    QCOMPARE(requestsTo("/zhyzm.php"), 1);
    QVERIFY(MessageBoxHook::records().isEmpty());
}

void RecoverPasswordViewTest::successCloses()
{
    openWindow();
    answer(QStringLiteral("成功"));
    fill(QStringLiteral("demo2"), QStringLiteral("13987654321"), QStringLiteral("ABC234"));
    named<KitButton>(m_view, "recoverButton")->click();
    // On success the window deletes itself, so the QPointer turns null.
    QTRY_VERIFY(!m_view);
    QCOMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(
        MessageBoxHook::last().text,
        QStringLiteral(
            "双密码短信已发送至您的手机,为了您的账户安全,请在阅读并牢记短信内容后,删除该短信"));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("找回成功"));
    QCOMPARE(MessageBoxHook::last().icon, int(SystemMessageBox::IconInformation));
    // The login view is as it was.
    QCOMPARE(named<QLineEdit>(m_shell->window().view<LoginView>(), "accountEdit")->text(),
             QStringLiteral("用户名"));
}

void RecoverPasswordViewTest::pictureClickFetchesAgain()
{
    openWindow();
    answerPicture(Qt::green);
    // Clicking the picture fetches a new one; the count rises from 1 to 2.
    named<KitButton>(m_view, "codePicture")->click();
    QTRY_COMPARE(m_view->codePictureBytes(), picture(Qt::green));
    QCOMPARE(requestsTo("/zhyzm.php"), 2);
}

// The link is clicked directly rather than through openWindow, which would wait for the picture;
// here the window is closed before the picture can arrive.
void RecoverPasswordViewTest::closingDuringAFetch()
{
    // The window closes at once, with its fetch still on the way; the answer that arrives
    // later finds no window to set a picture on.
    auto* manager = m_shell->context().client()->transport()->findChild<QNetworkAccessManager*>();
    QVERIFY(manager);
    // Counts finished replies on the transport's network manager, so the test can wait until the
    // fetch has really ended.
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);
    m_shell->window()
        .view<LoginView>()
        ->findChild<KitLink*>(QStringLiteral("recoverLink"))
        ->clicked();
    m_view = m_shell->window().findChild<RecoverPasswordView*>();
    QVERIFY(m_view);
    named<KitButton>(m_view, "closeButton")->click();
    QVERIFY(!m_view->isVisible());
    QTRY_VERIFY(!m_view);
    QTRY_COMPARE(finished.size(), 1);
    // Delivers any events queued after the reply finished, so a late picture would have had its
    // chance to reach a window.
    QCoreApplication::processEvents();
    QCOMPARE(requestsTo("/zhyzm.php"), 1);
    QVERIFY(m_shell->window().findChildren<RecoverPasswordView*>().isEmpty());
}

QTEST_MAIN(RecoverPasswordViewTest)
#include "tst_recover_password_view.moc"

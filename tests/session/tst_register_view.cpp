// Registration: the checks before anything is sent, the code request with its countdown,
// every reply of both exchanges, and the hand-over to the login view.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "session/RegisterView.h"
#include "ui/KitButton.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/ServiceNotices.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QtTest>

// The register view is a page of the main window. m_view is a plain pointer taken again from each
// new window in init, and cleanup never deletes it.
class RegisterViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void checks_data();
    void checks();
    void cancelSendsNothing();
    void codeRequestReplies_data();
    void codeRequestReplies();
    void countdown();
    void registerReplies_data();
    void registerReplies();
    void successFillsLoginView();
    void links();
    void typedTextKeepsItsColour();

private:
    void fill(const QStringList& values);
    void answer(const QByteArray& path, const QString& reply);
    void showView();
    qsizetype requestsTo(const QByteArray& path) const;

    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    RegisterView* m_view = nullptr;
};

void RegisterViewTest::init()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    QVERIFY(m_server->start());
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl());
    m_view = m_shell->window().view<RegisterView>();
    showView();
    m_shell->window().activateWindow();
    // Waits for the window to become active, so the focus checks through QApplication::focusWidget
    // see the focus the view sets.
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window()));
}

void RegisterViewTest::cleanup()
{
    m_shell.reset();
    m_server.reset();
}

void RegisterViewTest::showView()
{
    m_shell->window().showView(m_view);
}

void RegisterViewTest::answer(const QByteArray& path, const QString& reply)
{
    m_server->setReplyText(path, reply);
}

qsizetype RegisterViewTest::requestsTo(const QByteArray& path) const
{
    qsizetype count = 0;
    for (const RecordedRequest& request : m_server->requests())
        count += request.target() == path;
    return count;
}

void RegisterViewTest::fill(const QStringList& values)
{
    // The box order matches the order of the fields sent; registerReplies compares frameFields
    // with the same list.
    QLineEdit* boxes[] = {
        named<QLineEdit>(m_view, "accountEdit"),     named<QLineEdit>(m_view, "passwordEdit"),
        named<QLineEdit>(m_view, "payPasswordEdit"), named<QLineEdit>(m_view, "nameEdit"),
        named<QLineEdit>(m_view, "phoneEdit"),       named<QLineEdit>(m_view, "smsCodeEdit")};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setText(values.value(i));
}

void RegisterViewTest::checks_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message"); // empty: focus only; "send": passes every check
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("sentAccount");

    // The "send" rows pass every check. The server is given a reply that is not success, so the
    // test sees the confirmation box, then the reply box, and the view stays put.
    const QString send = QStringLiteral("send");
    // A baseline that passes: 6-character account, 4-character password, 6-character pay password
    // different from the login one, 11-digit phone and 6-digit code. The rows change one field
    // each.
    const QStringList good{"abcd12", "abcd", "abc123", "赵六", "13911112222", "123456"};
    // Copies the baseline and replaces one field, so each row fails on exactly that field.
    auto with = [&good](int index, const QString& value) {
        QStringList values = good;
        values[index] = value;
        return values;
    };
    const QString characters = QStringLiteral("账号只能是由数字或字母组成 不能包含特殊符号或汉字");
    QTest::newRow("valid") << good << send << ""
                           << "abcd12";
    // Capitals are accepted and lower-cased: "AbCD12" is sent as "abcd12" and the account box
    // shows it too.
    QTest::newRow("capitals lower-cased and sent") << with(0, "AbCD12") << send << ""
                                                   << "abcd12";
    // A 16-character account passes and a 17-character one is rejected, so 16 is the upper bound.
    QTest::newRow("16 characters") << with(0, "abcdefghij123456") << send << ""
                                   << "abcdefghij123456";
    QTest::newRow("17 characters") << with(0, "abcdefghij1234567") << "账号长度应在4-16位之间"
                                   << "accountEdit"
                                   << "";
    QTest::newRow("underscore") << with(0, "ab_cd") << characters << "accountEdit"
                                << "";
    QTest::newRow("account placeholder") << with(0, "用户名") << ""
                                         << "accountEdit"
                                         << "";
    QTest::newRow("capital in the password")
        << with(1, "abCd") << "密码只能是由数字或字母组成 不能包含特殊符号或汉字"
        << "passwordEdit"
        << "";
    QTest::newRow("3-character password") << with(1, "abc") << "密码长度不能小于4位或大于20位"
                                          << "passwordEdit"
                                          << "";
    // "abcd" matches the login password and is also shorter than 6 characters, yet the equality
    // message is shown, so equality is checked before length.
    QTest::newRow("pay = login, wrong length too")
        << with(2, "abcd") << "为了您的账户安全,登录密码与支付密码不能相同"
        << "payPasswordEdit"
        << "";
    QTest::newRow("5-character pay password")
        << with(2, "abc12") << "支付密码长度不能小于6位或大于20位"
        << "payPasswordEdit"
        << "";
    QTest::newRow("pay password with a symbol")
        << with(2, "abc12!") << "支付密码只能是由数字或字母组成 不能包含特殊符号或汉字"
        << "payPasswordEdit"
        << "";
    QTest::newRow("name placeholder") << with(3, "姓名") << ""
                                      << "nameEdit"
                                      << "";
    QTest::newRow("10-digit phone") << with(4, "1391111222") << "请输入正确的手机号"
                                    << "phoneEdit"
                                    << "";
    QTest::newRow("5-character code") << with(5, "12345") << "请输入正确的短信验证码"
                                      << "smsCodeEdit"
                                      << "";
    QTest::newRow("code placeholder") << with(5, "短信验证码") << ""
                                      << "smsCodeEdit"
                                      << "";
}

void RegisterViewTest::checks()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(QString, sentAccount);

    answer("/zhuce.php", QStringLiteral("服务维护中"));
    fill(values);
    named<KitButton>(m_view, "registerButton")->setFocus();
    named<KitButton>(m_view, "registerButton")->click();
    // The first box is the confirmation, which goes ahead with the hook's default answer. The
    // second box shows the server's reply text.
    if (message == QLatin1String("send")) {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().title, QStringLiteral("注册提示"));
        QVERIFY(m_server->waitForRequests(1));
        const QStringList fields = m_server->requests().first().frameFields();
        QCOMPARE(fields.size(), 6);
        QCOMPARE(fields.first(), sentAccount);
        QCOMPARE(named<QLineEdit>(m_view, "accountEdit")->text(), sentAccount);
        QTRY_COMPARE(MessageBoxHook::records().size(), 2);
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("服务维护中"));
        QVERIFY(named<KitButton>(m_view, "registerButton")->isEnabled());
        return;
    }
    if (message.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    }
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString(),
                 focused);
    // A failed check sends no request of any kind and leaves the button enabled.
    QCOMPARE(m_server->requestCount(), 0);
    QVERIFY(named<KitButton>(m_view, "registerButton")->isEnabled());
}

void RegisterViewTest::cancelSendsNothing()
{
    fill({"abcd12", "abcd", "abc123", "赵六", "13911112222", "123456"});
    // Answering the confirmation with Cancelled stops the registration: nothing is sent and the
    // button stays usable.
    MessageBoxHook::setNextAnswer(MessageBox::Cancelled);
    named<KitButton>(m_view, "registerButton")->click();
    QCOMPARE(MessageBoxHook::records().size(), 1);
    const MessageBoxRecord confirmation = MessageBoxHook::last();
    QCOMPARE(
        confirmation.text,
        QStringLiteral("倘若姓名填写错误将导致您在使用过程中无法正常提现,是否确认姓名填写正确？"));
    QCOMPARE(confirmation.buttons, int(MessageBox::CancelConfirm));
    QCOMPARE(confirmation.icon, int(MessageBox::QuestionIcon));
    QVERIFY(named<KitButton>(m_view, "registerButton")->isEnabled());
    QCOMPARE(m_server->requestCount(), 0);
}

void RegisterViewTest::codeRequestReplies_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    // An icon of 0 goes with an empty message, where no box is expected.
    QTest::addColumn<int>("icon");

    const QString failed = QStringLiteral("手机号码错误或其他原因导致本次验证码发送失败,请重试.");
    QTest::newRow("too soon") << "13911112222"
                              << "3分钟内只能发送一次验证码"
                              << "同一客户端同一手机号,三分钟内只能发送一次验证码,请稍后重试"
                              << int(MessageBox::WarningIcon);
    QTest::newRow("failed") << "13911112222"
                            << "发送失败" << failed << int(MessageBox::ErrorIcon);
    QTest::newRow("empty") << "13911112222"
                           << "" << failed << int(MessageBox::ErrorIcon);
    QTest::newRow("anything else") << "13911112222"
                                   << "请求字段数量不符"
                                   << "" << 0;
    QTest::newRow("10-digit phone") << "1391111222"
                                    << ""
                                    << "请输入正确的手机号码" << int(MessageBox::WarningIcon);
    QTest::newRow("placeholder") << "手机号"
                                 << ""
                                 << "请输入正确的手机号码" << int(MessageBox::WarningIcon);
}

void RegisterViewTest::codeRequestReplies()
{
    QFETCH(QString, phone);
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(int, icon);

    answer("/zcyzm.php", reply);
    named<QLineEdit>(m_view, "phoneEdit")->setText(phone);
    named<KitButton>(m_view, "codeButton")->click();
    const bool sent = phone.size() == 11;
    if (sent) {
        // While the code request is pending, the button is disabled and the phone box is locked
        // and disabled.
        QVERIFY(!named<KitButton>(m_view, "codeButton")->isEnabled());
        QVERIFY(m_view->phoneLocked());
        QVERIFY(!named<QLineEdit>(m_view, "phoneEdit")->isEnabled());
        QVERIFY(m_server->waitForRequests(1));
        QCOMPARE(m_server->requests().first().frameFields(), QStringList{phone});
        QTRY_VERIFY(named<KitButton>(m_view, "codeButton")->isEnabled());
    } else {
        QTRY_VERIFY(named<QLineEdit>(m_view, "phoneEdit")->hasFocus());
    }
    QCOMPARE(MessageBoxHook::records().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(MessageBoxHook::last().text, message);
        QCOMPARE(MessageBoxHook::last().icon, icon);
        QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
    }
    // After any reply that is not success, everything is given back: the phone is unlocked, the
    // button text is reset and no countdown runs.
    QVERIFY(!m_view->phoneLocked());
    QVERIFY(named<QLineEdit>(m_view, "phoneEdit")->isEnabled());
    QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QStringLiteral("获取验证码"));
    QVERIFY(!named<QTimer>(m_view, "countdownTimer")->isActive());
    QCOMPARE(m_server->requestCount(), sent ? 1 : 0);
}

void RegisterViewTest::countdown()
{
    // A success reply starts the countdown, and the information box is the only box shown during
    // the whole run.
    answer("/zcyzm.php", QStringLiteral("发送成功"));
    named<QLineEdit>(m_view, "phoneEdit")->setText(QStringLiteral("13911112222"));
    named<KitButton>(m_view, "codeButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    QCOMPARE(MessageBoxHook::last().text,
             QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));

    QTimer* timer = named<QTimer>(m_view, "countdownTimer");
    QVERIFY(timer->isActive());
    // The timer runs once a second and the button starts at "180".
    QCOMPARE(timer->interval(), 1000);
    QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QStringLiteral("180"));
    QVERIFY(!named<KitButton>(m_view, "codeButton")->isEnabled());
    QVERIFY(m_view->phoneLocked());

    // The timer is driven by hand: each timeout is one second.
    auto tick = [timer] {
        // Emits the timer's timeout signal synchronously, so each call advances the countdown by
        // one without waiting for real time.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    };
    // 90 ticks take the count from 180 down to 90.
    for (int expected = 179; expected >= 90; --expected) {
        tick();
        QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QString::number(expected));
    }
    // A pending code survives a visit to the login view.
    m_shell->window().showView(m_shell->window().view<LoginView>());
    QVERIFY(!m_view->isVisible());
    tick();
    QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QStringLiteral("89"));
    showView();
    // 89 more ticks reach "0". The button stays disabled and the phone locked through "0", which
    // makes 180 ticks in all.
    for (int expected = 88; expected >= 0; --expected) {
        tick();
        QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QString::number(expected));
        QVERIFY(!named<KitButton>(m_view, "codeButton")->isEnabled());
        QVERIFY(m_view->phoneLocked());
    }
    // The tick after "0" gives the button back.
    tick();
    QCOMPARE(named<KitButton>(m_view, "codeButton")->text(), QStringLiteral("获取验证码"));
    QVERIFY(named<KitButton>(m_view, "codeButton")->isEnabled());
    QVERIFY(!m_view->phoneLocked());
    QVERIFY(named<QLineEdit>(m_view, "phoneEdit")->isEnabled());
    QVERIFY(!timer->isActive());
    QCOMPARE(MessageBoxHook::records().size(), 1);
}

void RegisterViewTest::registerReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focused");

    QTest::newRow("wrong code") << "验证码不正确"
                                << "短信验证码效验失败" << MessageBox::defaultTitle()
                                << "smsCodeEdit";
    QTest::newRow("taken") << "存在"
                           << "用户名已存在,请重新填写" << MessageBox::defaultTitle()
                           << "accountEdit";
    QTest::newRow("empty") << "" << ServiceNotices::networkFailureText()
                           << MessageBox::defaultTitle() << "";
    QTest::newRow("anything else") << "注册人数过多"
                                   << "注册人数过多"
                                   << "提示"
                                   << "";
}

void RegisterViewTest::registerReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focused);

    answer("/zhuce.php", reply);
    const QStringList values{"abcd12", "abcd", "abc123", "赵六", "13911112222", "123456"};
    fill(values);
    named<KitButton>(m_view, "registerButton")->setFocus();
    named<KitButton>(m_view, "registerButton")->click();
    QVERIFY(!named<KitButton>(m_view, "registerButton")->isEnabled());
    // Two boxes: the confirmation, then the reply.
    QTRY_COMPARE(MessageBoxHook::records().size(), 2);
    QCOMPARE(MessageBoxHook::last().text, message);
    QCOMPARE(MessageBoxHook::last().title, title);
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
    QVERIFY(named<KitButton>(m_view, "registerButton")->isEnabled());
    if (!focused.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    // The boxes keep what was typed, so one field can be corrected.
    QCOMPARE(named<QLineEdit>(m_view, "smsCodeEdit")->text(), values.last());
    QCOMPARE(m_server->requests().first().frameFields(), values);
    QVERIFY(m_view->isVisible());
}

void RegisterViewTest::successFillsLoginView()
{
    // The code went out first: its countdown keeps the phone box locked after registering.
    answer("/zcyzm.php", QStringLiteral("发送成功"));
    answer("/zhuce.php", QStringLiteral("注册成功"));
    fill({"NewUser1", "abcd", "abc123", "赵六", "13911112222", "123456"});
    named<KitButton>(m_view, "codeButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 1);
    // The phone frame's fill is sampled at x=3, halfway down. It is (236,236,236) while the
    // countdown locks the phone and stays so after registering.
    auto* phoneFrame = m_view->findChild<QFrame*>(QStringLiteral("phoneFrame"));
    QVERIFY(phoneFrame);
    auto frameFill = [phoneFrame] {
        const QImage shown = phoneFrame->grab().toImage();
        return shown.pixelColor(3, shown.height() / 2);
    };
    QCOMPARE(frameFill(), QColor(236, 236, 236));
    // Clearing the hook makes the count of 2 below mean the confirmation plus the success box.
    MessageBoxHook::clear();
    named<KitButton>(m_view, "registerButton")->click();
    QTRY_COMPARE(MessageBoxHook::records().size(), 2);
    QVERIFY(m_view->phoneLocked());
    QCOMPARE(frameFill(), QColor(236, 236, 236));
    QCOMPARE(MessageBoxHook::last().text, QStringLiteral("注册成功,请牢记您的注册信息"));
    QCOMPARE(MessageBoxHook::last().title, QStringLiteral("成功"));
    QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));

    LoginView* login = m_shell->window().view<LoginView>();
    QVERIFY(login->isVisible());
    QVERIFY(!m_view->isVisible());
    // The login view receives the lower-cased account, with the cursor at its end (8 for
    // "newuser1") and in the typed-text grey.
    QCOMPARE(named<QLineEdit>(login, "accountEdit")->text(), QStringLiteral("newuser1"));
    QCOMPARE(named<QLineEdit>(login, "accountEdit")->cursorPosition(), 8);
    QCOMPARE(
        named<QLineEdit>(login, "accountEdit")->palette().color(QPalette::Active, QPalette::Text),
        QColor(96, 96, 96));
    const QStringList placeholders{"用户名", "密码", "支付密码", "姓名", "手机号", "短信验证码"};
    QLineEdit* boxes[] = {
        named<QLineEdit>(m_view, "accountEdit"),     named<QLineEdit>(m_view, "passwordEdit"),
        named<QLineEdit>(m_view, "payPasswordEdit"), named<QLineEdit>(m_view, "nameEdit"),
        named<QLineEdit>(m_view, "phoneEdit"),       named<QLineEdit>(m_view, "smsCodeEdit")};
    // The register boxes go back to their placeholders in normal echo mode, so the password
    // placeholders read plainly.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(boxes[i]->text(), placeholders.at(i));
        QCOMPARE(boxes[i]->echoMode(), QLineEdit::Normal);
    }
    QVERIFY(named<KitButton>(m_view, "registerButton")->isEnabled());
}

void RegisterViewTest::links()
{
    m_view->findChild<KitLink*>(QStringLiteral("agreementLink"))->clicked();
    // The agreement link opens a fixed path under the configured site origin through the platform,
    // and nothing else is opened.
    QCOMPARE(m_shell->platform().openedAddresses, QStringList{m_shell->context().config.siteOrigin +
                                                              QStringLiteral("/xieyi/zcxy.html")});
    m_view->findChild<KitLink*>(QStringLiteral("loginLink"))->clicked();
    QVERIFY(m_shell->window().view<LoginView>()->isVisible());
    QVERIFY(!m_view->isVisible());
}

void RegisterViewTest::typedTextKeepsItsColour()
{
    // The framed boxes: typed text is grey while focused and after, the placeholder silver.
    const QColor typed(96, 96, 96);
    QLineEdit* name = named<QLineEdit>(m_view, "nameEdit");
    auto colour = [name] { return name->palette().color(QPalette::Active, QPalette::Text); };
    // Before focus, the box shows its placeholder in silver (192,192,192).
    QCOMPARE(colour(), QColor(192, 192, 192));
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    // Focus empties a box that holds only its placeholder and switches to the typed colour.
    QCOMPARE(name->text(), QString());
    QCOMPARE(colour(), typed);
    QTest::keyClicks(name, QStringLiteral("abc"));
    named<QLineEdit>(m_view, "smsCodeEdit")->setFocus();
    QTRY_VERIFY(!name->hasFocus());
    QCOMPARE(name->text(), QStringLiteral("abc"));
    // Typed text keeps the grey after focus leaves, and the newly focused SMS box is grey too.
    QCOMPARE(colour(), typed);
    QCOMPARE(
        named<QLineEdit>(m_view, "smsCodeEdit")->palette().color(QPalette::Active, QPalette::Text),
        typed);

    // The password boxes mask with the bullet while they hold a typed value.
    for (QLineEdit* box :
         {named<QLineEdit>(m_view, "passwordEdit"), named<QLineEdit>(m_view, "payPasswordEdit")}) {
        QCOMPARE(box->echoMode(), QLineEdit::Normal); // the placeholder reads plainly
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Focus switches the password box to Password echo, and the style's password character is
        // checked to be 0x25CF.
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
                 0x25CF);
    }
}

QTEST_MAIN(RegisterViewTest)
#include "tst_register_view.moc"

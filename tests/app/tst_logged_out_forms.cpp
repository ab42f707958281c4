// Nothing typed, chosen or ticked for one account is left for the next: every view of the
// window is filled in, the account logs out and another logs in, and every control must be
// as it is in a window that never saw the first account.
#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"
#include "WidgetLookup.h"

#include "session/LoginView.h"
#include "session/RegisterView.h"
#include "shell/ViewBase.h"
#include "ui/MessageBoxHook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

Session account(const QString& name, const QString& level)
{
    Session s;
    s.userName = name;
    s.loginPassword = QStringLiteral("pass1234");
    s.level = level;
    s.fundsBalance = 2580.5;
    s.creditBalance = 500;
    s.realName = QStringLiteral("李娜");
    s.bankName = QStringLiteral("中国工商银行");
    s.bankCardNumber = QStringLiteral("6222021001122334455");
    s.signInAvailable = true;
    s.signInAmount = QStringLiteral("0.35");
    s.registeredOn = QStringLiteral("2026-01-02");
    return s;
}

// The views that belong to no account: what is typed there is the user's own.
bool accountFree(const QMetaObject* type)
{
    return type == &LoginView::staticMetaObject || type == &RegisterView::staticMetaObject;
}

// The view a control belongs to: its nearest enclosing view (views hold other views).
QWidget* owningView(QWidget* control)
{
    QWidget* widget = control->parentWidget();
    while (widget && !qobject_cast<ViewBase*>(widget))
        widget = widget->parentWidget();
    return widget;
}

// A control that is not a Qt button but can be chosen (a face value tile).
bool choosable(QWidget* widget)
{
    return !qobject_cast<QAbstractButton*>(widget) &&
           widget->metaObject()->indexOfProperty("checked") >= 0;
}

// A line that shows what the account was quoted (a recharge page's price).
bool quoteLine(QWidget* widget)
{
    return qobject_cast<QLabel*>(widget) &&
           widget->objectName().endsWith(QLatin1String("PriceLine"));
}

QList<QWidget*> controlsOf(QWidget* view)
{
    QList<QWidget*> controls;
    const QList<QWidget*> all = view->findChildren<QWidget*>();
    for (QWidget* widget : all) {
        if (owningView(widget) != view)
            continue;
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QComboBox*>(widget) || qobject_cast<QDateTimeEdit*>(widget) ||
            choosable(widget) || quoteLine(widget))
            controls.append(widget);
    }
    return controls;
}

// Every control of every account-bound view: its value and whether it can be used.
QStringList states(MainWindow& window)
{
    QStringList list;
    for (const QMetaObject* type : MainWindow::viewTypes()) {
        if (accountFree(type))
            continue;
        QWidget* view = window.viewOf(*type);
        for (QWidget* control : controlsOf(view)) {
            QString value;
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                value = edit->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                value = button->isCheckable() ? QString::number(button->isChecked()) : QString();
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                value = combo->currentText();
            else if (auto* date = qobject_cast<QDateTimeEdit*>(control))
                value = date->dateTime().toString(Qt::ISODate);
            else if (auto* line = qobject_cast<QLabel*>(control))
                value = line->text();
            else if (choosable(control))
                value = QString::number(control->property("checked").toBool());
            list << QStringLiteral("%1/%2 [%3] enabled=%4")
                        .arg(QString::fromLatin1(type->className()), control->objectName(), value)
                        .arg(control->isEnabled());
        }
    }
    return list;
}

// Types into every input, ticks every box and picks another choice, wherever the view lets
// the user.
void fillEverything(MainWindow& window)
{
    for (const QMetaObject* type : MainWindow::viewTypes()) {
        if (accountFree(type))
            continue;
        for (QWidget* control : controlsOf(window.viewOf(*type))) {
            if (!control->isEnabled())
                continue;
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                if (!edit->isReadOnly())
                    edit->setText(QStringLiteral("13912345678"));
            } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                box->click();
            } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
                if (!option->isChecked())
                    option->click();
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                combo->setCurrentIndex(combo->count() - 1);
            } else if (auto* date = qobject_cast<QDateTimeEdit*>(control)) {
                date->setDate(date->date().addDays(-2));
            } else if (choosable(control) && !control->property("checked").toBool()) {
                QTest::mouseClick(control, Qt::LeftButton);
            }
        }
    }
}

QStringList differences(const QStringList& expected, const QStringList& actual)
{
    QStringList diff;
    if (expected.size() != actual.size())
        diff << QStringLiteral("%1 controls, %2 expected").arg(actual.size()).arg(expected.size());
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        const QString want = expected.value(i);
        const QString got = actual.value(i);
        if (want != got)
            diff << QStringLiteral("want %1\n   got %2").arg(want, got);
    }
    // The message of a failed check is cut short: every difference goes to the log too.
    for (const QString& line : std::as_const(diff))
        qInfo().noquote() << line;
    return diff;
}

} // namespace

class tst_logged_out_forms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingCrossesTheSwitch_data();
    void nothingCrossesTheSwitch();
};

void tst_logged_out_forms::nothingCrossesTheSwitch_data()
{
    QTest::addColumn<bool>("forced");
    QTest::newRow("logout") << false;
    QTest::newRow("forced re-login") << true;
}

void tst_logged_out_forms::nothingCrossesTheSwitch()
{
    QFETCH(bool, forced);
    LoopbackHttpFixture server;
    QVERIFY(server.start());
    const Session first = account(QStringLiteral("demo2"), QStringLiteral("企业标准版"));
    const Session second = account(QStringLiteral("demo3"), QStringLiteral("企业标准版"));

    // A window that never saw the first account: logged out, then the second logged in.
    QStringList loggedOut;
    QStringList secondSignedIn;
    {
        ShellHarness fresh(server.baseUrl());
        fresh.window().buildAllViews();
        loggedOut = states(fresh.window());
        fresh.logInAs(second);
        secondSignedIn = states(fresh.window());
        QVERIFY(fresh.waitIdle());
    }

    ShellHarness shell(server.baseUrl());
    shell.window().buildAllViews();
    shell.logInAs(first);
    fillEverything(shell.window());
    QVERIFY(shell.waitIdle());
    MessageBoxHook::clear();
    if (forced)
        shell.account().forceRelogin(shell.account().generation());
    else
        shell.account().logOut();
    QVERIFY(shell.waitIdle());
    // Putting the forms back takes no focus from the login view's default button.
    QCOMPARE(shell.window().focusWidget(),
             named<QPushButton>(shell.window().view<LoginView>(), "defaultLoginButton"));
    const QStringList afterSignOut = differences(loggedOut, states(shell.window()));
    QVERIFY2(afterSignOut.isEmpty(), qPrintable(afterSignOut.join(QLatin1Char('\n'))));

    shell.logInAs(second);
    QVERIFY(shell.waitIdle());
    const QStringList afterSwitch = differences(secondSignedIn, states(shell.window()));
    QVERIFY2(afterSwitch.isEmpty(), qPrintable(afterSwitch.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_logged_out_forms)
#include "tst_logged_out_forms.moc"

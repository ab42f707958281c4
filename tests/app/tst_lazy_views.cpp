/*
 * Checks that the main window builds its views only when first asked for them, and that building
 * late loses nothing. For each view type, two fresh harnesses follow the same account events. One
 * builds every view first; the other asks for the view only afterwards. Each view is turned into
 * text lines plus painted-image hashes, and the first line that differs is reported. A second test
 * sends settled orders and checks that the notice bar stays on top of every section and view
 * without overlapping focusable controls. It then works the bar by keyboard.
 */
#include "ShellHarness.h"

#include "LoopbackHttpFixture.h"

#include "WidgetLookup.h"
#include "app/NavigationBar.h"
#include "app/OrderNoticeBar.h"
#include "records/core/OrderFollowUp.h"
#include "shell/ViewBase.h"
#include "ui/KitButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

// Views are built the first time they are asked for. A view built late, after the account
// logged in (or in and out again), must look exactly like one built at start that followed
// every event as it came.
class tst_lazy_views : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheLoginViewAtStart();
    void builtLateLooksTheSame_data();
    void builtLateLooksTheSame();
    void noticeBarOverEveryView_data();
    void noticeBarOverEveryView();

private:
    // Points each harness at a loopback port that the fixture reports as unused, so no test
    // depends on a live service.
    static QString unusedService()
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpFixture::unusedPort());
    }
};

namespace {

// Fills every session field with a non-default value. A view that missed a login update then shows
// visibly different text or pictures from one built afterwards.
Session figuresRecord()
{
    // A 40x40 blue square with a yellow bar, encoded as PNG, gives the avatar a picture that is
    // neither empty nor of one colour.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    QPainter(&picture).fillRect(5, 5, 10, 30, Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    Session s;
    s.userName = QStringLiteral("demo7");
    s.loginPassword = QStringLiteral("pass1234");
    s.level = QStringLiteral("个人专业版");
    s.fundsBalance = 1234.5;
    s.frozenCredit = 12;
    s.withdrawingFunds = 100;
    s.creditBalance = 88.25;
    s.creditOutgoing = 3;
    s.realName = QStringLiteral("张三");
    s.phone = QStringLiteral("13800138000");
    s.bankName = QStringLiteral("中国银行");
    s.bankCardNumber = QStringLiteral("6222020202020202");
    s.signInAvailable = true;
    s.autoSignIn = true;
    s.signInCount = 9;
    s.signInIncome = 4.5;
    s.withdrawalDueTime = QStringLiteral("2026-12-15 10:00:00");
    s.taskCodes = QStringLiteral("A1B2");
    s.taskCount = QStringLiteral("2");
    s.signInAmount = QStringLiteral("0.5");
    s.registeredOn = QStringLiteral("2026-01-02");
    s.signInStatAmount = QStringLiteral("1.5");
    s.signInStatNote = QStringLiteral("最高");
    s.moodText = QStringLiteral("今天不错");
    s.serviceContactName = QStringLiteral("小王");
    s.serviceContact = QStringLiteral("12345");
    s.avatarImage = png;
    return s;
}

// Returns "-" for a null image, so a label without a pixmap still yields a comparable line.
QString digest(const QImage& image)
{
    if (image.isNull())
        return QStringLiteral("-");
    // Converting first makes two images with the same pixels hash alike even if they are stored in
    // different formats.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    return QString::fromLatin1(
        QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(plain.constBits()), plain.sizeInBytes()),
            QCryptographicHash::Md5)
            .toHex());
}

// What a view shows: every widget of its own (not those of views laid over it), where it
// is, whether it is shown and enabled, its text and pictures, and the whole view painted.
QStringList looks(QWidget* view)
{
    // The view itself comes first, followed by every descendant widget in the order findChildren
    // returns them.
    QStringList lines;
    QList<QWidget*> widgets{view};
    widgets += view->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        QWidget* owner = widget;
        // Climbs from each widget to the nearest ViewBase. Widgets owned by a view nested inside
        // this one are skipped, so an overlaid view's contents never count toward this view.
        while (owner != view && !qobject_cast<ViewBase*>(owner))
            owner = owner->parentWidget();
        if (owner != view)
            continue;
        // isVisibleTo(view) is judged against the view rather than the screen, so the line is the
        // same whether or not the window is shown.
        QString line =
            QStringLiteral("%1 %2 %3,%4 %5x%6 visible=%7 enabled=%8")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                .arg(widget->x())
                .arg(widget->y())
                .arg(widget->width())
                .arg(widget->height())
                .arg(widget->isVisibleTo(view))
                .arg(widget->isEnabled());
        if (auto* label = qobject_cast<QLabel*>(widget))
            line += QStringLiteral(" text=%1 picture=%2")
                        .arg(label->text(), digest(label->pixmap().toImage()));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            line +=
                QStringLiteral(" text=%1 checked=%2").arg(button->text()).arg(button->isChecked());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            line +=
                QStringLiteral(" text=%1 readOnly=%2").arg(edit->text()).arg(edit->isReadOnly());
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            line += QStringLiteral(" current=%1").arg(combo->currentText());
        // Appends every cell's display text row by row, each after a '|'. For example, a 2-row,
        // 3-column model adds six fields.
        if (auto* items = qobject_cast<QAbstractItemView*>(widget); items && items->model()) {
            const QAbstractItemModel* model = items->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    line += QLatin1Char('|') + model->index(row, column).data().toString();
            }
        }
        lines << line;
    }
    // The last line hashes the whole rendered view, catching drawing differences that no widget
    // property exposes.
    lines << QStringLiteral("painted %1").arg(digest(view->grab().toImage()));
    return lines;
}

QString firstDifference(const QStringList& early, const QStringList& late)
{
    // Walks to the end of the longer list. QStringList::value gives an empty string past the end,
    // so a missing line shows as blank. An empty result means the lists match.
    for (qsizetype i = 0; i < qMax(early.size(), late.size()); ++i) {
        if (early.value(i) != late.value(i))
            return QStringLiteral("built at start: %1\nbuilt late:     %2")
                .arg(early.value(i), late.value(i));
    }
    return QString();
}

} // namespace

// Before any login, LoginView must be the only ViewBase under the window, and it must be visible.
void tst_lazy_views::onlyTheLoginViewAtStart()
{
    ShellHarness shell(unusedService());
    const QList<ViewBase*> views = shell.window().findChildren<ViewBase*>();
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.first()->objectName(), QStringLiteral("LoginView"));
    QVERIFY(views.first()->isVisible());
}

void tst_lazy_views::builtLateLooksTheSame_data()
{
    // Covers both a session that is still logged in and one that has already logged out again when
    // the view is built.
    QTest::addColumn<bool>("logOutAgain");
    QTest::newRow("logged in") << false;
    QTest::newRow("logged in and out") << true;
}

void tst_lazy_views::builtLateLooksTheSame()
{
    QFETCH(bool, logOutAgain);
    const Session record = figuresRecord();
    // Captures the record and the row's flag by reference, so both harnesses replay exactly the
    // same events.
    auto follow = [&](ShellHarness& shell) {
        shell.logInAs(record);
        if (logOutAgain)
            shell.account().logOut();
    };

    QStringList differences;
    for (const QMetaObject* type : MainWindow::viewTypes()) {
        const QString name = QString::fromLatin1(type->className());
        QStringList early;
        {
            // Built before the events, so every view receives each event as it happens.
            ShellHarness shell(unusedService());
            shell.window().buildAllViews();
            follow(shell);
            early = looks(shell.window().viewOf(*type));
        }
        QStringList late;
        {
            // Here viewOf creates the view only after the events, so the view must catch up from
            // the account's current state.
            ShellHarness shell(unusedService());
            follow(shell);
            late = looks(shell.window().viewOf(*type));
        }
        // Collects every differing view instead of failing at the first, so one run lists them
        // all.
        if (early != late)
            differences << name + QLatin1Char('\n') + firstDifference(early, late);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void tst_lazy_views::noticeBarOverEveryView_data()
{
    QTest::addColumn<bool>("builtFirst");
    QTest::newRow("views built before the notice") << true;
    QTest::newRow("views built after the notice") << false;
}

// The notice of answered orders stays in sight over every view, built before or after it
// came, and covers none of their controls; Tab reaches its close button and Escape closes it.
void tst_lazy_views::noticeBarOverEveryView()
{
    QFETCH(bool, builtFirst);
    ShellHarness shell(unusedService());
    MainWindow& window = shell.window();
    // Showing and exposing the window makes childAt, isVisible and the window height reflect real
    // on-screen stacking.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    shell.logInAs(figuresRecord());
    if (builtFirst)
        window.buildAllViews();
    auto* bar = named<OrderNoticeBar>(window, "orderNoticeBar");
    // Two orders with IDs ending in 1 and 0, one succeeded and one failed, so the bar must hold
    // two distinct notices.
    for (bool succeeded : {true, false}) {
        SettledOrder order{QStringLiteral("2024061512000%1").arg(int(succeeded)),
                           QStringLiteral("手机充值"),
                           QStringLiteral("13800138000"),
                           QStringLiteral("100"),
                           QStringLiteral("98.50"),
                           succeeded};
        emit window.orderFollowUp()->orderSettled(order);
    }
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->notices().size(), 2);
    // The window grows past its fixed size to make room for the bar.
    QVERIFY(window.height() > MainWindow::WindowSize.height());

    QStringList faults;
    auto check = [&](const QString& where) {
        // The widget at the bar's centre must be the bar or one of its children. Otherwise some
        // view is drawn over it.
        const QPoint middle = bar->mapTo(&window, bar->rect().center());
        if (QWidget* top = window.childAt(middle); top != bar && !bar->isAncestorOf(top))
            faults << where + QStringLiteral(": covered by ") + top->objectName();
        const QRect barArea(bar->mapTo(&window, QPoint()), bar->size());
        for (QWidget* control : window.findChildren<QWidget*>()) {
            // Only visible, focusable widgets outside the bar are compared, and their rectangles
            // are mapped into window coordinates like the bar's.
            if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus || control == bar ||
                bar->isAncestorOf(control))
                continue;
            const QRect area(control->mapTo(&window, QPoint()), control->size());
            if (area.intersects(barArea))
                faults << where + QStringLiteral(": covers ") + control->objectName();
        }
    };
    // Visits every navigation section first, then every view type directly, so views not reachable
    // through navigation are checked too.
    for (int item = 1; item <= NavigationBar::ItemCount; ++item) {
        window.navigateTo(Section(item));
        check(QStringLiteral("section %1").arg(item));
    }
    for (const QMetaObject* type : MainWindow::viewTypes()) {
        window.showView(window.viewOf(*type));
        check(QString::fromLatin1(type->className()));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // By keyboard: Tab reaches the close button; Escape closes the bar from anywhere.
    window.activateWindow();
    // Keyboard focus only moves within an active window, so activation must be confirmed before
    // tabbing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.navigateTo(Section::Records);
    auto* close = named<KitButton>(bar, "orderNoticeClose");
    QWidget* start = named<QWidget>(window, "navItem1");
    start->setFocus(Qt::TabFocusReason);
    // The limit of 60 presses ends the loop if the close button is never reached, and the next
    // check then fails.
    for (int i = 0; i < 60 && !close->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(close->hasFocus());
    QVERIFY(!close->accessibleName().isEmpty());
    // Pressing Return on the close button must hide the bar and shrink the window back to exactly
    // WindowSize.
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(!bar->isVisible());
    QCOMPARE(window.size(), MainWindow::WindowSize);

    // A new order brings the bar back. Escape is then pressed on a navigation item outside the
    // bar, which must still close it and clear all notices.
    emit window.orderFollowUp()->orderSettled(SettledOrder{
        QStringLiteral("202406151200009"), QStringLiteral("手机充值"),
        QStringLiteral("13800138000"), QStringLiteral("50"), QStringLiteral("49.00"), true});
    QTRY_VERIFY(bar->isVisible());
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(bar->notices().isEmpty());
    QCOMPARE(window.size(), MainWindow::WindowSize);
}

// QTEST_MAIN supplies main and a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_lazy_views)
#include "tst_lazy_views.moc"

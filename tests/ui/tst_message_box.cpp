// The two message boxes as a user meets them: the button captions of each set, the answer
// each button gives, the title, and what closing the box answers.
#include "app/AppStartup.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` on the message box once it is shown (the box runs its own modal loop).
void whenShown(std::function<void(QMessageBox*)> act)
{
    // A zero-delay timer runs only once an event loop turns, which here is the message box's own
    // modal loop inside show(), so the callback meets a box that is already up.
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Only a visible QMessageBox counts, so a box that exists but is not shown yet is
            // passed over.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                act(box);
                return;
            }
        }
        // No box shown yet: the check queues itself again and keeps polling on each pass of the
        // loop until one appears.
        whenShown(act);
    });
}

QStringList captionsOf(QMessageBox* box)
{
    QStringList captions;
    for (QAbstractButton* button : box->buttons())
        captions.append(button->text());
    // Sorted so the comparison ignores the order the box lays its buttons out in; buttonSets sorts
    // its expected list the same way.
    captions.sort();
    return captions;
}

QAbstractButton* buttonCaptioned(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == caption)
            return button;
    }
    // No button has this caption: buttonSets then rejects the box, so a missing caption still ends
    // the modal loop and the test fails on the captions instead of hanging.
    return nullptr;
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the hook off, both kinds of box are really shown and whenShown can act on them;
    // hookRecordsAndAnswers turns it on only for itself.
    void initTestCase() { MessageBoxHook::enable(false); }
    void buttonSets_data();
    void buttonSets();
    void closingAnswersCancel();
    void systemBoxResults_data();
    void systemBoxResults();
    void hookRecordsAndAnswers();
    void serverTextsAreShortenedAndPlain_data();
    void serverTextsAreShortenedAndPlain();
    void standardTextsFollowTheLocale();
};

void MessageBoxTest::buttonSets_data()
{
    // set is the button-set number passed to MessageBox::show, press the caption to click, result
    // the number show must return, captions every caption the box must carry.
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("captions");

    const QStringList one{QStringLiteral("确认")};
    const QStringList two{QStringLiteral("取消"), QStringLiteral("确认")};
    const QStringList three{QStringLiteral("忽略"), QStringLiteral("重试"), QStringLiteral("放弃")};
    const QStringList yesNoCancel{QStringLiteral("取消"), QStringLiteral("否(&N)"),
                                  QStringLiteral("是(&Y)")};
    const QStringList yesNo{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")};
    const QStringList retry{QStringLiteral("取消"), QStringLiteral("重试")};
    // Each caption gives the same answer in every set it appears in: 确认 0, 取消 1, 放弃 2, 重试 3, 忽略 4,
    // 是 5, 否 6.
    QTest::newRow("0 确认") << 0 << QStringLiteral("确认") << 0 << one;
    QTest::newRow("1 取消") << 1 << QStringLiteral("取消") << 1 << two;
    QTest::newRow("1 确认") << 1 << QStringLiteral("确认") << 0 << two;
    QTest::newRow("2 放弃") << 2 << QStringLiteral("放弃") << 2 << three;
    QTest::newRow("2 重试") << 2 << QStringLiteral("重试") << 3 << three;
    QTest::newRow("2 忽略") << 2 << QStringLiteral("忽略") << 4 << three;
    // The (&Y) and (&N) mnemonic markers are part of the caption text, so the press must name them
    // exactly.
    QTest::newRow("3 是") << 3 << QStringLiteral("是(&Y)") << 5 << yesNoCancel;
    QTest::newRow("3 否") << 3 << QStringLiteral("否(&N)") << 6 << yesNoCancel;
    QTest::newRow("4 是") << 4 << QStringLiteral("是(&Y)") << 5 << yesNo;
    QTest::newRow("5 重试") << 5 << QStringLiteral("重试") << 3 << retry;
    QTest::newRow("5 取消") << 5 << QStringLiteral("取消") << 1 << retry;
}

void MessageBoxTest::buttonSets()
{
    QFETCH(int, set);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(QStringList, captions);

    QWidget owner;
    owner.show();
    QStringList seen;
    QString title;
    whenShown([&](QMessageBox* box) {
        seen = captionsOf(box);
        title = box->windowTitle();
        // Clicks by caption, so a row whose caption is not in the set fails on the caption list
        // rather than pressing some other button.
        if (QAbstractButton* button = buttonCaptioned(box, press))
            button->click();
        else
            box->reject();
    });
    // show blocks in the box's modal loop until the callback clicks or rejects, so seen and title
    // are filled only after it returns and the checks must come after it.
    const int answer = MessageBox::show(&owner, QStringLiteral("文本"), set);
    QStringList expected = captions;
    expected.sort();
    QCOMPARE(seen, expected);
    // With no title given, the box carries the default title with a full-width colon; the system
    // box below keeps the title it is passed, with no colon.
    QCOMPARE(title, QStringLiteral("提示："));
    QCOMPARE(answer, result);
}

void MessageBoxTest::closingAnswersCancel()
{
    // reject() is what closing the window does; a CancelConfirm box closed that way must answer
    // Cancelled, the same as its cancel button, and a null owner is accepted.
    whenShown([](QMessageBox* box) { box->reject(); });
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("确定注销当前登录账户吗？"),
                              MessageBox::CancelConfirm, QStringLiteral("注销登录"),
                              MessageBox::QuestionIcon),
             int(MessageBox::Cancelled));
}

void MessageBoxTest::systemBoxResults_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("result");
    // flags combine a button set with an icon bit, press is the standard button to click, and
    // results use the same numbers as MessageBox: Ok 0, Cancel 1, Yes 5, No 6.
    QTest::newRow("ok") << int(SystemMessageBox::Ok | SystemMessageBox::IconInformation)
                        << int(QMessageBox::Ok) << 0;
    QTest::newRow("ok-cancel, cancel")
        << int(SystemMessageBox::OkCancel | SystemMessageBox::IconQuestion)
        << int(QMessageBox::Cancel) << 1;
    QTest::newRow("yes-no, yes") << int(SystemMessageBox::YesNo | SystemMessageBox::IconQuestion)
                                 << int(QMessageBox::Yes) << 5;
    // This row carries no icon bit, so a system box without an icon is covered too.
    QTest::newRow("yes-no, no") << int(SystemMessageBox::YesNo) << int(QMessageBox::No) << 6;
}

void MessageBoxTest::systemBoxResults()
{
    QFETCH(int, flags);
    QFETCH(int, press);
    QFETCH(int, result);
    QString title;
    whenShown([&](QMessageBox* box) {
        title = box->windowTitle();
        // The button is found by its standard-button role rather than its caption, so the click
        // does not depend on the language of the captions.
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(
        SystemMessageBox::show(nullptr, QStringLiteral("复制成功"), QStringLiteral("提示"), flags),
        result);
    QCOMPARE(title, QStringLiteral("提示"));
}

void MessageBoxTest::hookRecordsAndAnswers()
{
    // With the hook on, no box is shown: each call is recorded and answered at once, which is why
    // this test needs no whenShown.
    MessageBoxHook::enable(true);
    MessageBoxHook::clear();
    QWidget owner;
    // Scripts only the box that follows; the second call below runs unscripted.
    MessageBoxHook::setNextAnswer(MessageBox::Cancelled);
    QCOMPARE(MessageBox::show(&owner, QStringLiteral("甲"), MessageBox::CancelConfirm, QString(),
                              MessageBox::WarningIcon),
             int(MessageBox::Cancelled));
    // Unscripted, a box takes its usual answer: the confirming button.
    QCOMPARE(MessageBox::show(&owner, QStringLiteral("乙"), MessageBox::CancelConfirm),
             int(MessageBox::Confirmed));
    QCOMPARE(
        SystemMessageBox::show(&owner, QStringLiteral("丙"), QString(), SystemMessageBox::YesNo),
        int(SystemMessageBox::YesResult));
    // Boxes from MessageBox and from SystemMessageBox go into one list, in call order.
    QCOMPARE(MessageBoxHook::records().size(), 3);
    const MessageBoxRecord first = MessageBoxHook::records().first();
    QCOMPARE(first.owner.data(), &owner);
    QCOMPARE(first.title, QStringLiteral("提示："));
    QCOMPARE(first.icon, int(MessageBox::WarningIcon));
    QCOMPARE(first.buttons, int(MessageBox::CancelConfirm));
    // last() is the third call, the system box, so it is the record marked system.
    QVERIFY(MessageBoxHook::last().system);
    // Off and cleared again so the tests that follow meet real boxes, as initTestCase set up.
    MessageBoxHook::enable(false);
    MessageBoxHook::clear();
}

void MessageBoxTest::serverTextsAreShortenedAndPlain_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString huge(20 * 1024 * 1024, QLatin1Char('x'));
    // A text over the limit is cut to MaxTextChars - 1 of its characters plus one U+2026 ellipsis,
    // so the shown text is exactly MaxTextChars long; with a limit of 10 it would be nine x's and
    // the ellipsis.
    const QString cut = QString(MessageBox::MaxTextChars - 1, QLatin1Char('x')) + QChar(0x2026);
    // A text exactly at the limit is shown unchanged, so the cut only starts above MaxTextChars.
    const QString exact(MessageBox::MaxTextChars, QLatin1Char('y'));
    QTest::newRow("20 MB reply") << false << huge << cut;
    QTest::newRow("20 MB reply, system box") << true << huge << cut;
    QTest::newRow("as long as allowed") << false << exact << exact;
    // With the plain text format the tags are shown as they are rather than drawing bold text.
    QTest::newRow("markup stays text")
        << true << QStringLiteral("<b>粗</b>") << QStringLiteral("<b>粗</b>");
}

void MessageBoxTest::serverTextsAreShortenedAndPlain()
{
    QFETCH(bool, system);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString seen;
    Qt::TextFormat format = Qt::AutoText;
    whenShown([&](QMessageBox* box) {
        seen = box->text();
        format = box->textFormat();
        // Any button ends the box; this test only reads the text and its format.
        box->buttons().first()->click();
    });
    // Both boxes are called with nothing but the text, so both default paths must cut the text and
    // show it as plain text.
    if (system)
        SystemMessageBox::show(nullptr, text);
    else
        MessageBox::show(nullptr, text);
    QCOMPARE(seen, shown);
    QCOMPARE(format, Qt::PlainText);
}

// Qt's own texts (standard buttons, the file dialog) are Chinese on a Chinese system, from
// the translations installed with Qt, and English again where Qt has none.
void MessageBoxTest::standardTextsFollowTheLocale()
{
    // Loading the Chinese Qt translations must succeed; the standard captions and file-dialog
    // labels below come from them.
    QVERIFY(AppStartup::translateQtTexts(QLocale(QLocale::Chinese, QLocale::China)));
    QStringList captions;
    whenShown([&](QMessageBox* box) {
        captions = captionsOf(box);
        // Cancel is clicked by role, which is why the box answers 1 whatever its caption reads.
        box->button(QMessageBox::Cancel)->click();
    });
    QCOMPARE(SystemMessageBox::show(nullptr, QStringLiteral("确定导出吗？"), {},
                                    SystemMessageBox::OkCancel),
             1);
    QCOMPARE(captions, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));

    QFileDialog dialog(nullptr, {}, QDir::homePath());
    // Only the non-native dialog is built from Qt widgets, so its buttons and labels can be read
    // as text.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        labels.append(button->text());
    // The failure message lists every caption found, so a missing Save caption shows what was
    // there instead.
    QVERIFY2(labels.contains(QStringLiteral("保存(&S)")), qPrintable(labels.join(u',')));
    QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));

    // The C locale has no Qt translations: the call returns false and translate gives back the
    // English source text, so the Chinese texts no longer apply.
    QVERIFY(!AppStartup::translateQtTexts(QLocale::c()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_MAIN(MessageBoxTest)
#include "tst_message_box.moc"

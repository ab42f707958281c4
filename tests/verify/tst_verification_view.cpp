// The verification view against a loopback fixture: the free ID lookup, the checks before
// the pay dialog, what the dialog captures and sends per kind, every reply form and the
// guard against a second query under a double press.
#include "RechargeBench.h"
#include "WidgetLookup.h"

#include "app/MainWindow.h"
#include "payment/PayPasswordDialog.h"
#include "protocol/GbkText.h"
#include "ui/Colours.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"
#include "ui/SystemMessageBox.h"
#include "verify/EnterprisePage.h"
#include "verify/IdCheckPage.h"
#include "verify/ThreeElementPage.h"
#include "verify/VerificationStrip.h"
#include "verify/VerificationView.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Both paths are answered by the loopback fixture: the free lookup page and the script for every
// paid query.
const QByteArray IdPage = "/idsearch/index.asp";
const QByteArray QueryScript = "/bianminchaxun.php";
const QString Name = QStringLiteral("张明远");
const QString Id = QStringLiteral("110105198506123016");

// Builds an HTML table from the first values cells of four label/value cells. idPageText(3) gives
// gender, birth date and issuing place, the only form lookupMatches expects to be accepted; 2 or 4
// cells are refused.
QString idPageText(int values)
{
    const QStringList cells{
        QStringLiteral("性&nbsp;别：</td><td class=\"tdc2\">男</td>"),
        QStringLiteral("出生日期：</td><td class=\"tdc2\">1985年06月12日</td>"),
        QStringLiteral("发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">北京市朝阳区</td>"),
        QStringLiteral("备注：</td><td class=\"tdc2\">无</td>")};
    // cells.mid(0, values) with values 2 keeps only gender and birth date, joined by row breaks.
    return QStringLiteral("<table><tr><td>") +
           cells.mid(0, values).join(QStringLiteral("</tr><tr><td>")) +
           QStringLiteral("</tr></table>");
}

// A 20x24 PNG, base64 encoded, with a CRLF inserted after ten characters and every slash escaped
// as a backslash-slash pair. The page must undo both before the photo decodes.
QString photoField()
{
    QImage image(20, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString text = QString::fromLatin1(bytes.toBase64());
    // Insert a line break after ten characters, so the page has to strip it before decoding.
    text.insert(10, QStringLiteral("\r\n"));
    return text.replace(QLatin1Char('/'), QStringLiteral("\\/"));
}

} // namespace

class VerificationViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutAndSignInSwitch();
    void lookupLengthRefused_data();
    void lookupLengthRefused();
    void trailingXUpperCased();
    void lookupMatches_data();
    void lookupMatches();
    void confirmationOverPhoto();
    void levelAndFields_data();
    void levelAndFields();
    void creditBoundary_data();
    void creditBoundary();
    void replies_data();
    void replies();
    void oneQueryUnderDoublePress();

private:
    // Fetched through the window on each call, so it always returns the view the current shell
    // holds.
    VerificationView* view() { return m_bench->shell().window().view<VerificationView>(); }
    IdCheckPage* idPage() { return named<IdCheckPage>(view(), "idPage"); }
    // The default credit of 100 is the starting balance replies_data assumes in its credit column.
    void logIn(const QString& level = QStringLiteral("企业标准版"), double credit = 100);
    // A successful free lookup of Name / Id.
    bool freeLookup();
    // Fills the page of the kind with these fields and presses its query button.
    PayPasswordDialog* startQuery(const QString& kind);
    // The pay password given here is sent as the third field of every paid query, which replies
    // checks.
    void pay(PayPasswordDialog* dialog, const QString& payPassword = QStringLiteral("pay123456"));

    std::unique_ptr<RechargeBench> m_bench;
};

void VerificationViewTest::init()
{
    // A fresh bench per test: shell, loopback server and session, with no answers carried over.
    m_bench = std::make_unique<RechargeBench>();
    QVERIFY(m_bench->ready());
    MessageBoxHook::clear();
}

void VerificationViewTest::cleanup()
{
    // Removes a dialog a test left open. delete on nullptr does nothing, so this also runs when no
    // dialog exists.
    delete PayPasswordDialog::current();
    m_bench.reset();
    MessageBoxHook::clear();
}

void VerificationViewTest::logIn(const QString& level, double credit)
{
    m_bench->shell().logInLocally(QStringLiteral("demo3"), level);
    // Credit is set in the same unit as the 2元 price, so 100 allows the dialog to open.
    m_bench->shell().changeAccount([credit](Session& s) { s.creditBalance = credit; });
    m_bench->shell().window().navigateTo(Section::Verification);
}

bool VerificationViewTest::freeLookup()
{
    // The answer must be set before the click, since the lookup is sent as soon as the button is
    // pressed.
    m_bench->answer(IdPage, idPageText(3));
    named<QLineEdit>(idPage(), "idNameEdit")->setText(Name);
    named<QLineEdit>(idPage(), "idNumberEdit")->setText(Id);
    named<KitButton>(idPage(), "freeLookupButton")->click();
    // A lookup counts as successful only if the bench goes idle and the paid check becomes
    // enabled.
    return m_bench->waitIdle() && named<KitButton>(idPage(), "paidCheckButton")->isEnabled();
}

PayPasswordDialog* VerificationViewTest::startQuery(const QString& kind)
{
    VerificationView* v = view();
    // The paid ID check is enabled only after a successful free lookup, so that lookup runs first.
    if (kind == QStringLiteral("身份证查询")) {
        if (!freeLookup())
            return nullptr;
        named<KitButton>(idPage(), "paidCheckButton")->click();
    } else if (kind == QStringLiteral("手机号查询")) {
        // Page numbers follow the strip, where 1 is the ID page and 4 the enterprise page.
        v->selectPage(3);
        named<QLineEdit>(named<ThreeElementPage>(v, "phonePage"), "phoneNumberEdit")
            ->setText(QStringLiteral("13912345678"));
        named<QLineEdit>(named<ThreeElementPage>(v, "phonePage"), "phoneNameEdit")->setText(Name);
        named<QLineEdit>(named<ThreeElementPage>(v, "phonePage"), "phoneIdEdit")
            ->setText(QStringLiteral("110105198506123016x"));
        named<KitButton>(named<ThreeElementPage>(v, "phonePage"), "phoneQueryButton")->click();
    } else if (kind == QStringLiteral("银行卡查询")) {
        v->selectPage(2);
        named<QLineEdit>(named<ThreeElementPage>(v, "bankPage"), "bankHolderEdit")->setText(Name);
        named<QLineEdit>(named<ThreeElementPage>(v, "bankPage"), "bankCardEdit")
            ->setText(QStringLiteral("6222020200112233445"));
        named<QLineEdit>(named<ThreeElementPage>(v, "bankPage"), "bankIdEdit")->setText(Id);
        named<KitButton>(named<ThreeElementPage>(v, "bankPage"), "bankQueryButton")->click();
    } else {
        v->selectPage(4);
        named<QLineEdit>(named<EnterprisePage>(v, "enterprisePage"), "enterpriseEdit")
            ->setText(QStringLiteral("北京远航科技有限公司"));
        named<KitButton>(named<EnterprisePage>(v, "enterprisePage"), "enterpriseQueryButton")
            ->click();
    }
    // Returns nullptr when a check before the dialog refused the query.
    return PayPasswordDialog::current();
}

void VerificationViewTest::pay(PayPasswordDialog* dialog, const QString& payPassword)
{
    // Does not wait for the reply; callers call waitIdle themselves.
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(payPassword);
    named<KitButton>(dialog, "payButton")->click();
}

void VerificationViewTest::layoutAndSignInSwitch()
{
    VerificationView* v = view();
    QCOMPARE(v->size(), QSize(886, 477));
    VerificationStrip* strip = named<VerificationStrip>(v, "verificationStrip");
    QCOMPARE(strip->width(), 154);
    QCOMPARE(strip->caption(1), QStringLiteral("身份证效验"));
    QCOMPARE(strip->caption(4), QStringLiteral("企业工商信息"));
    QCOMPARE(strip->selected(), 1);
    QCOMPARE(strip->captionColour(1), Colours::highlight());
    QCOMPARE(strip->captionColour(2), QColor(96, 96, 96));
    // The photo box has a fixed size, larger than the placeholder image checked below.
    QCOMPARE(named<QLabel>(idPage(), "idPhotoBox")->size(), QSize(111, 138));
    QVERIFY(idPage()->showsPlaceholder());
    QImage placeholder;
    QVERIFY(placeholder.loadFromData(IdCheckPage::placeholderBytes()));
    QCOMPARE(placeholder.size(), QSize(96, 118));
    // The placeholder is a GIF, identified by its signature bytes.
    QVERIFY(IdCheckPage::placeholderBytes().startsWith("GIF89a"));

    const auto buttons = [&] {
        return QList<bool>{
            named<KitButton>(idPage(), "freeLookupButton")->isEnabled(),
            named<KitButton>(idPage(), "paidCheckButton")->isEnabled(),
            named<KitButton>(named<ThreeElementPage>(v, "bankPage"), "bankQueryButton")
                ->isEnabled(),
            named<KitButton>(named<ThreeElementPage>(v, "phonePage"), "phoneQueryButton")
                ->isEnabled(),
            named<KitButton>(named<EnterprisePage>(v, "enterprisePage"), "enterpriseQueryButton")
                ->isEnabled()};
    };
    // Logged out, every query button is disabled.
    QCOMPARE(buttons(), (QList<bool>{false, false, false, false, false}));
    logIn();
    // After login the free lookup and the three query buttons are enabled. The paid ID check stays
    // off until a free lookup succeeds.
    QCOMPARE(buttons(), (QList<bool>{true, false, true, true, true}));

    // The strip selects the page and recolours itself.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(77, 50 * 3 + 25));
    QCOMPARE(v->currentPage(), 4);
    QCOMPARE(strip->captionColour(4), Colours::highlight());
    QCOMPARE(strip->captionColour(1), QColor(96, 96, 96));

    QVERIFY(freeLookup());
    // Logging out disables every button and clears the lookup result.
    m_bench->shell().account().logOut();
    QCOMPARE(buttons(), (QList<bool>{false, false, false, false, false}));
    // What the logged-out account looked up does not stay on screen.
    QVERIFY(named<KitLabel>(idPage(), "idGenderValue")->text().isEmpty());
}

void VerificationViewTest::lookupLengthRefused_data()
{
    QTest::addColumn<QString>("number");
    // Lengths 16 and 17 are refused without a request; the message names 15 and 18 as the valid
    // lengths.
    QTest::newRow("16") << "1101051985061230";
    QTest::newRow("17") << "11010519850612301";
}

void VerificationViewTest::lookupLengthRefused()
{
    QFETCH(QString, number);
    logIn();
    QVERIFY(freeLookup());
    // Forget the earlier successful request so the check below sees only what the refused lookup
    // sent.
    m_bench->server().clearRequests();
    named<QLineEdit>(idPage(), "idNumberEdit")->setText(number);
    named<KitButton>(idPage(), "freeLookupButton")->click();
    QVERIFY(m_bench->waitIdle());
    QVERIFY(m_bench->requestsTo(IdPage).isEmpty());
    const MessageBoxRecord box = MessageBoxHook::last();
    // A length refusal uses the system box, not the kit message box used for other refusals.
    QVERIFY(box.system);
    QCOMPARE(box.text, QStringLiteral("请输入15或18位有效身份证号码"));
    // A plain message: the platform's default title, no icon.
    QCOMPARE(box.title, QCoreApplication::applicationName());
    QCOMPARE(box.icon, 0);
    // The refusal also clears the previous lookup: the paid check turns off and the gender value
    // empties, although freeLookup had succeeded.
    QVERIFY(!named<KitButton>(idPage(), "paidCheckButton")->isEnabled());
    QVERIFY(named<KitLabel>(idPage(), "idGenderValue")->text().isEmpty());
}

void VerificationViewTest::trailingXUpperCased()
{
    logIn();
    m_bench->answer(IdPage, idPageText(3));
    named<QLineEdit>(idPage(), "idNameEdit")->setText(Name);
    // Type the number with focus in the field, then move focus away. The field upper-cases the
    // trailing x on leaving, which QTRY waits for.
    named<QLineEdit>(idPage(), "idNumberEdit")->setFocus();
    QTest::keyClicks(named<QLineEdit>(idPage(), "idNumberEdit"),
                     QStringLiteral("11010519850612301x"));
    named<QLineEdit>(idPage(), "idNameEdit")->setFocus();
    QTRY_COMPARE(named<QLineEdit>(idPage(), "idNumberEdit")->text(),
                 QStringLiteral("11010519850612301X"));
    // setText with a lowercase x and no focus change shows the lookup itself upper-cases the
    // number before sending.
    named<QLineEdit>(idPage(), "idNumberEdit")->setText(QStringLiteral("11010519850612301x"));
    named<KitButton>(idPage(), "freeLookupButton")->click();
    QVERIFY(m_bench->waitIdle());
    const QList<RecordedRequest> sent = m_bench->requestsTo(IdPage);
    QCOMPARE(sent.size(), 1);
    // The whole query string is compared, including the button field percent-encoded exactly as
    // sent.
    QCOMPARE(
        sent.first().target(),
        QByteArray("/idsearch/index.asp?action=idcard&userid=11010519850612301X&B1=%B2%E9+%D1%AF"));
}

void VerificationViewTest::lookupMatches_data()
{
    QTest::addColumn<int>("values");
    QTest::newRow("three") << 3;
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
}

void VerificationViewTest::lookupMatches()
{
    QFETCH(int, values);
    logIn();
    m_bench->answer(IdPage, idPageText(values));
    named<QLineEdit>(idPage(), "idNameEdit")->setText(Name);
    named<QLineEdit>(idPage(), "idNumberEdit")->setText(Id);
    named<KitButton>(idPage(), "freeLookupButton")->click();
    QVERIFY(m_bench->waitIdle());
    IdCheckPage* page = idPage();
    // Only the three-cell page is accepted. Its birth date is shown without the trailing character
    // of the page's value.
    if (values == 3) {
        QVERIFY(MessageBoxHook::records().isEmpty());
        QCOMPARE(named<KitLabel>(page, "idGenderValue")->text(), QStringLiteral("男"));
        QCOMPARE(named<KitLabel>(page, "idBirthValue")->text(), QStringLiteral("1985年06月12"));
        QCOMPARE(named<KitLabel>(page, "idPlaceValue")->text(), QStringLiteral("北京市朝阳区"));
        QCOMPARE(named<KitLabel>(page, "idNameValue")->text(), Name);
        QCOMPARE(named<KitLabel>(page, "idNumberValue")->text(), Id);
        // Before a paid check the verdict shows as pending, in the highlight colour.
        QCOMPARE(named<KitLabel>(page, "idVerdictValue")->text(), QStringLiteral("待查询"));
        QCOMPARE(named<KitLabel>(page, "idVerdictValue")->colour(), Colours::highlight());
        QVERIFY(named<KitButton>(page, "paidCheckButton")->isEnabled());
    } else {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("身份证号码填写有误"));
        QVERIFY(MessageBoxHook::last().system);
        QVERIFY(!named<KitButton>(page, "paidCheckButton")->isEnabled());
        QVERIFY(named<KitLabel>(page, "idGenderValue")->text().isEmpty());
    }
    // The free lookup button is enabled again after either outcome.
    QVERIFY(named<KitButton>(page, "freeLookupButton")->isEnabled());
}

void VerificationViewTest::confirmationOverPhoto()
{
    logIn();
    // A placeholder asks nothing.
    QVERIFY(freeLookup());
    QVERIFY(MessageBoxHook::records().isEmpty());

    // A paid reply's fields are separated by #<>#: verdict, photo, new balance.
    m_bench->answer(QueryScript,
                    QStringLiteral("一致#<>#") + photoField() + QStringLiteral("#<>#98"));
    named<KitButton>(idPage(), "paidCheckButton")->click();
    pay(PayPasswordDialog::current());
    QVERIFY(m_bench->waitIdle());
    QVERIFY(!idPage()->showsPlaceholder());
    const QByteArray photo = idPage()->photoBytes();
    QCOMPARE(named<KitLabel>(idPage(), "idVerdictValue")->text(), QStringLiteral("一致"));

    // Cancel keeps every value and the photo.
    m_bench->server().clearRequests();
    // The next system box returns Cancel, so the confirmation refuses the new lookup.
    MessageBoxHook::setNextAnswer(SystemMessageBox::CancelResult);
    named<KitButton>(idPage(), "freeLookupButton")->click();
    QVERIFY(m_bench->waitIdle());
    const MessageBoxRecord box = MessageBoxHook::last();
    QCOMPARE(box.text, QStringLiteral("本次查询将会清除上次的查询内容,是否确认操作？"));
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.icon, int(SystemMessageBox::IconQuestion));
    QCOMPARE(box.buttons, int(SystemMessageBox::OkCancel));
    // On Cancel, no lookup request is sent and the photo, verdict and values all stay.
    QVERIFY(m_bench->requestsTo(IdPage).isEmpty());
    QCOMPARE(idPage()->photoBytes(), photo);
    QCOMPARE(named<KitLabel>(idPage(), "idVerdictValue")->text(), QStringLiteral("一致"));
    QCOMPARE(named<KitLabel>(idPage(), "idGenderValue")->text(), QStringLiteral("男"));

    // OK clears and looks up again.
    MessageBoxHook::setNextAnswer(SystemMessageBox::OkResult);
    named<KitButton>(idPage(), "freeLookupButton")->click();
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(IdPage).size(), 1);
    // OK clears the photo back to the placeholder and resets the verdict to pending before the new
    // lookup.
    QVERIFY(idPage()->showsPlaceholder());
    QCOMPARE(named<KitLabel>(idPage(), "idVerdictValue")->text(), QStringLiteral("待查询"));
}

void VerificationViewTest::levelAndFields_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("fieldsFilled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    // The lowest level is refused whatever the fields hold. A higher level with an empty field
    // gets no box and no dialog.
    QTest::newRow("lowest level, empty fields")
        << "个人普通版" << false << "当前级别不能使用该功能" << false;
    QTest::newRow("lowest level, filled")
        << "个人普通版" << true << "当前级别不能使用该功能" << false;
    QTest::newRow("higher level, empty field") << "个人专业版" << false << "" << false;
    QTest::newRow("higher level, filled") << "个人专业版" << true << "" << true;
}

void VerificationViewTest::levelAndFields()
{
    QFETCH(QString, level);
    QFETCH(bool, fieldsFilled);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    logIn(level);
    for (const QString& kind : {QStringLiteral("手机号查询"), QStringLiteral("银行卡查询"),
                                QStringLiteral("企业工商查询")}) {
        MessageBoxHook::clear();
        delete PayPasswordDialog::current();
        // The enterprise kind also fills the bank page's fields. Only its own edit and button
        // matter to that query.
        ThreeElementPage* page = kind == QStringLiteral("手机号查询")
                                     ? named<ThreeElementPage>(view(), "phonePage")
                                     : named<ThreeElementPage>(view(), "bankPage");
        KitButton* button = kind == QStringLiteral("企业工商查询")
                                ? named<KitButton>(named<EnterprisePage>(view(), "enterprisePage"),
                                                   "enterpriseQueryButton")
                                : namedPart<KitButton>(page, "QueryButton");
        const QString text = fieldsFilled ? QStringLiteral("x") : QString();
        // Only field 2 follows the row's text, empty or "x"; fields 1 and 3 are always filled. A
        // single empty field is therefore enough to stop the query.
        for (int i = 1; i <= 3; ++i)
            page->field(i)->setText(i == 2 ? text : QStringLiteral("y"));
        named<QLineEdit>(named<EnterprisePage>(view(), "enterprisePage"), "enterpriseEdit")
            ->setText(text);
        button->click();
        // Delete the previous kind's dialog first, so current() reflects only this press.
        QCOMPARE(PayPasswordDialog::current() != nullptr, opens);
        if (message.isEmpty()) {
            QVERIFY(MessageBoxHook::records().isEmpty());
        } else {
            QCOMPARE(MessageBoxHook::last().text, message);
            QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::InformationIcon));
            QCOMPARE(MessageBoxHook::last().title, MessageBox::defaultTitle());
        }
        if (opens) {
            // An opened dialog records the kind and shows the 2元 price.
            QCOMPARE(view()->pendingQueryKind(), kind);
            QCOMPARE(named<KitLabel>(PayPasswordDialog::current(), "payAmountLine")->text(),
                     QStringLiteral("2元"));
        }
    }
}

void VerificationViewTest::creditBoundary_data()
{
    QTest::addColumn<double>("credit");
    QTest::addColumn<bool>("opens");
    QTest::newRow("2") << 2.0 << true;
    // The credit check allows a small shortfall below the price: 1.99999995 opens the dialog as 2
    // does, while 1.99 does not.
    QTest::newRow("within the tolerance") << 1.99999995 << true;
    QTest::newRow("1.99") << 1.99 << false;
}

void VerificationViewTest::creditBoundary()
{
    QFETCH(double, credit);
    QFETCH(bool, opens);
    logIn(QStringLiteral("企业标准版"), credit);
    QVERIFY(freeLookup());
    named<KitButton>(idPage(), "paidCheckButton")->click();
    QCOMPARE(PayPasswordDialog::current() != nullptr, opens);
    if (opens) {
        // Each paid check needs a fresh free lookup.
        QVERIFY(!named<KitButton>(idPage(), "paidCheckButton")->isEnabled());
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::last().text, QStringLiteral("信用点账户余额不足"));
        QCOMPARE(MessageBoxHook::last().icon, int(MessageBox::WarningIcon));
        // Too little credit gives a warning and leaves the paid check enabled for another try.
        QVERIFY(named<KitButton>(idPage(), "paidCheckButton")->isEnabled());
    }
}

void VerificationViewTest::replies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("sent"); // fields 4 and on
    QTest::addColumn<QString>("boxText");  // empty: no box
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<double>("credit");  // afterwards (starts at 100)
    QTest::addColumn<QString>("result"); // verdict label or result text

    // Fields from the fourth onward: the kind, then the values the page captured, in the order
    // sent.
    const QStringList idFields{"身份证查询", Name, Id};
    const QStringList phoneFields{"手机号查询", Name, "110105198506123016x", "13912345678"};
    const QStringList bankFields{"银行卡查询", Name, Id, "6222020200112233445"};
    const QStringList firmFields{"企业工商查询", "北京远航科技有限公司"};
    const QString network = QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");
    const QString title = MessageBox::defaultTitle();

    // Verdict, photo and balance: the balance becomes 98, the photo shows and the dialog closes.
    QTest::newRow("id 一致") << "身份证查询"
                             << "一致#<>#" + photoField() + "#<>#98.00" << idFields << ""
                             << "" << true << 98.0 << "一致";
    QTest::newRow("id 不一致") << "身份证查询"
                               << "不一致" << idFields << ""
                               << "" << true << 100.0 << "不一致";
    QTest::newRow("id 无此身份证号码") << "身份证查询"
                                       << "无此身份证号码" << idFields << ""
                                       << "" << true << 100.0 << "无此身份证号码";
    // A photo field that is not an image still closes the dialog and takes the balance, but keeps
    // the placeholder.
    QTest::newRow("id photo not an image") << "身份证查询"
                                           << "一致#<>#AAAA#<>#98" << idFields << ""
                                           << "" << true << 98.0 << "一致";
    // An unrecognised verdict leaves the dialog open and the verdict pending.
    QTest::newRow("id other") << "身份证查询"
                              << "处理中" << idFields << ""
                              << "" << false << 100.0 << "待查询";
    // Without its balance the verdict and the photo still show; the balance stays.
    QTest::newRow("id 一致 without balance") << "身份证查询"
                                             << "一致#<>#" + photoField() << idFields << ""
                                             << "" << true << 100.0 << "一致";
    QTest::newRow("id 一致 alone") << "身份证查询"
                                   << "一致" << idFields << ""
                                   << "" << true << 100.0 << "一致";
    // A failure with a code puts the code into the box text under the not-charged title; the
    // dialog stays open.
    QTest::newRow("id 查询失败") << "身份证查询"
                                 << "查询失败#<>#1001" << idFields
                                 << "查询失败：姓名或身份证号码不正确,错误代码1001"
                                 << "本次查询不扣费" << false << 100.0 << "待查询";
    QTest::newRow("phone 查询失败") << "手机号查询"
                                    << "查询失败#<>#2002" << phoneFields
                                    << "查询失败：机主姓名、身份证号码或手机号码不正确,错误代码2002"
                                    << "本次查询不扣费" << false << 100.0 << "";
    QTest::newRow("bank 查询失败")
        << "银行卡查询"
        << "查询失败#<>#3002" << bankFields
        << "查询失败：银行卡号、身份证号码或持卡人姓名不正确,错误代码3002"
        << "本次查询不扣费" << false << 100.0 << "";
    QTest::newRow("enterprise 查询失败")
        << "企业工商查询"
        << "查询失败#<>#4001" << firmFields << "查询失败：信息有误或无记录4001"
        << "本次查询不扣费" << false << 100.0 << "";
    // "失败" means a wrong pay password: the dialog stays and its password field is cleared.
    QTest::newRow("wrong pay password")
        << "手机号查询"
        << "失败" << phoneFields << "支付密码错误,请重新输入" << title << false << 100.0 << "";
    // An empty reply makes the fixture drop the connection, which yields the network message.
    QTest::newRow("network") << "银行卡查询"
                             << "" << bankFields << network << title << false << 100.0 << "";
    // The result text uses CRLF with a blank line between entries; the phone ID appears as typed.
    QTest::newRow("phone result")
        << "手机号查询"
        << "三要素一致#<>#98" << phoneFields << "信息查询成功"
        << "成功" << true << 98.0
        << "\r\n    机主姓名：张明远\r\n\r\n    身份证号：110105198506123016x\r\n\r\n"
           "    手机号码：13912345678\r\n\r\n    查询状态：成功\r\n\r\n    效验结果：三要素一致";
    QTest::newRow("bank result")
        << "银行卡查询"
        << "不一致#<>#96.5" << bankFields << "信息查询成功"
        << "成功" << true << 96.5
        << "\r\n    持卡人姓名：张明远\r\n\r\n    银行卡号：6222020200112233445\r\n\r\n"
           "    身份证号：110105198506123016\r\n\r\n    查询状态：成功\r\n\r\n    效验结果：不一致";
    // A balance refusal from the service keeps the dialog open and changes no balance.
    QTest::newRow("phone result without balance")
        << "手机号查询"
        << "信用点余额不足" << phoneFields << "信用点余额不足" << title << false << 100.0 << "";
    // Record keys become labelled lines and the quotes are removed; "regNo" gives the registration
    // number line.
    QTest::newRow("enterprise record")
        << "企业工商查询"
        << "regNo:\"1\",regOrg:\"局\"#<>#98" << firmFields << "信息查询成功"
        << "成功" << true << 98.0 << "   工商注册号：1\r\n";
}

void VerificationViewTest::replies()
{
    QFETCH(QString, kind);
    QFETCH(QString, reply);
    QFETCH(QStringList, sent);
    QFETCH(QString, boxText);
    QFETCH(QString, boxTitle);
    QFETCH(bool, closes);
    QFETCH(double, credit);
    QFETCH(QString, result);
    logIn();
    if (reply.isEmpty()) {
        // An empty reply column means the fixture closes the connection instead of answering.
        CannedResponse drop;
        drop.dropConnection = true;
        m_bench->server().setResponse(QueryScript, drop);
    } else {
        m_bench->answer(QueryScript, reply);
    }
    PayPasswordDialog* dialog = startQuery(kind);
    QVERIFY(dialog);
    // QPointer becomes null when the dialog is deleted, so guard.isNull() shows whether the reply
    // closed it.
    QPointer<PayPasswordDialog> guard(dialog);
    QCOMPARE(dialog->order().kind, kind);
    // Clear the boxes from the checks, so the record count below covers only the reply's box.
    MessageBoxHook::clear();
    pay(dialog);
    QVERIFY(m_bench->waitIdle());

    const QStringList fields = m_bench->lastFields(QueryScript);
    // The first three fields are the account, its login password and the pay password; the
    // kind-specific ones follow.
    QCOMPARE(fields.mid(0, 3), (QStringList{"demo3", "pass1234", "pay123456"}));
    QCOMPARE(fields.mid(3), sent);
    if (boxText.isEmpty()) {
        QVERIFY(MessageBoxHook::records().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::records().size(), 1);
        // Every box names the query it answers: its kind, the number checked, the price.
        QCOMPARE(MessageBoxHook::last().text,
                 boxText + QStringLiteral("\n订单：%1 %2，支付金额 2元").arg(kind, sent.last()));
        QCOMPARE(MessageBoxHook::last().title, boxTitle);
        // Only a success uses the system box with an information icon. Every other box is a kit
        // warning.
        const bool success = boxTitle == QStringLiteral("成功");
        QCOMPARE(MessageBoxHook::last().system, success);
        QCOMPARE(MessageBoxHook::last().icon,
                 success ? int(SystemMessageBox::IconInformation) : int(MessageBox::WarningIcon));
    }
    QCOMPARE(guard.isNull(), closes);
    // Compared exactly; the expected values such as 98 and 96.5 are exact in a double.
    QCOMPARE(m_bench->session().creditBalance, credit);
    // After a wrong pay password the field is emptied and focused, unless the dialog is not the
    // active window.
    if (guard && reply == QStringLiteral("失败")) {
        QVERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->text().isEmpty());
        QVERIFY(named<QLineEdit>(dialog, "payPasswordEdit")->hasFocus() ||
                !dialog->isActiveWindow());
    }
    if (kind == QStringLiteral("身份证查询")) {
        QCOMPARE(named<KitLabel>(idPage(), "idVerdictValue")->text(), result);
        // A photo field starting with R or i is treated as an image here; "AAAA" is not.
        const bool photo = reply.startsWith(QStringLiteral("一致#<>#R")) ||
                           reply.startsWith(QStringLiteral("一致#<>#i"));
        QCOMPARE(!idPage()->showsPlaceholder(), photo && closes);
        // Every paid reply, success or not, uses up the lookup and disables the paid check.
        QVERIFY(!named<KitButton>(idPage(), "paidCheckButton")->isEnabled());
    } else if (kind == QStringLiteral("企业工商查询")) {
        // The enterprise record is checked by containment, and rows with an empty result pass.
        QVERIFY2(named<EnterprisePage>(view(), "enterprisePage")->resultText().contains(result) ||
                     result.isEmpty(),
                 qPrintable(named<EnterprisePage>(view(), "enterprisePage")->resultText()));
    } else {
        ThreeElementPage* page = kind == QStringLiteral("手机号查询")
                                     ? named<ThreeElementPage>(view(), "phonePage")
                                     : named<ThreeElementPage>(view(), "bankPage");
        QCOMPARE(page->resultText(), result);
        // The result box shows the same text with CRLF turned into LF.
        QCOMPARE(namedPart<QPlainTextEdit>(page, "ResultBox")->toPlainText(),
                 QString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void VerificationViewTest::oneQueryUnderDoublePress()
{
    logIn();
    // A failure reply keeps the dialog open, so its pay button can still be inspected afterwards.
    m_bench->answer(QueryScript, QStringLiteral("查询失败#<>#2002"));
    PayPasswordDialog* dialog = startQuery(QStringLiteral("手机号查询"));
    QVERIFY(dialog);
    named<QLineEdit>(dialog, "payPasswordEdit")->setText(QStringLiteral("pay123456"));
    named<KitButton>(dialog, "payButton")->click();
    // The first press disables pay while its request is in flight, so the second press sends
    // nothing.
    QVERIFY(!named<KitButton>(dialog, "payButton")->isEnabled());
    named<KitButton>(dialog, "payButton")->click();
    QVERIFY(m_bench->waitIdle());
    QCOMPARE(m_bench->requestsTo(QueryScript).size(), 1);
    // Once the failure reply arrives, pay is enabled again in the dialog that stayed open.
    QVERIFY(named<KitButton>(dialog, "payButton")->isEnabled());
}

QTEST_MAIN(VerificationViewTest)
#include "tst_verification_view.moc"

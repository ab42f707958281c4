/*
 * Builds the account home page and switches it between the logged-out placeholders and the
 * logged-in session's data. The constructor creates the header, the figures and the records grid,
 * then puts the page in the logged-out state. The shell then calls fill(), fillMood(),
 * fillAvatar(), showStatistics() and switchLoggedIn() as the account changes. setMood() and
 * refreshSignInRecords() are coroutines: each notes the account generation and guards the view
 * with a QPointer across the service call, so a reply that arrives late reaches the account state,
 * and it touches the page only while the page still exists. The page also serves as
 * AppearanceTarget for AppearanceDialog: it previews colours on the grid, the account label and
 * the mood label, and rereads the settings file on close.
 */
#include "account/AccountHomeView.h"

#include "account/AvatarChange.h"
#include "account/SignInRecordsGrid.h"
#include "account/core/MoodExchange.h"
#include "account/core/RegistrationDays.h"
#include "account/core/SettingsFile.h"
#include "protocol/Amount.h"
#include "records/core/SignInRecordsExchange.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/GateNotice.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {

// The avatar label's size, used for its geometry. The image is scaled to the label's size in
// showAvatar().
const QSize AvatarSize(80, 79);
// The grid's rectangle. The no-records picture is centred against it.
const QRect GridArea(17, 245, 854, 223);

// One of the four sign-in figures: bold orange 12-point plain text, 22 pixels high, found later by
// its object name through figureText().
KitLabel* figureLabel(QWidget* parent, const QString& name, QPoint at, int width,
                      const QString& initial)
{
    auto* label = new KitLabel(initial, Fonts::yahei(12, true), QColor(255, 128, 0), parent);
    label->setObjectName(name);
    label->setGeometry(at.x(), at.y(), width, 22);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AccountHomeView::AccountHomeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("AccountHomeView"));
    resize(886, 477);
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, 886, 477);
    m_background->setPixmap(ArtLibrary::pixmap(QStringLiteral("home_background"), QSize(886, 477)));
    // The order matters. createRecords() ends in applyAppearance(), which colours m_account and
    // m_mood, so the header must exist first. switchLoggedIn() needs every widget, including the
    // buttons and the grid.
    createHeader();
    createFigures();
    createRecords();
    m_avatarChange = new AvatarChange(context, shell, this);
    // The argument is loggedOut, so true starts the page in the logged-out state.
    switchLoggedIn(true);
}

void AccountHomeView::createHeader()
{
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("homeAvatar"));
    m_avatar->setGeometry(QRect(QPoint(30, 31), AvatarSize));
    m_avatar->setScaledContents(true);

    m_decoration = new QLabel(this);
    m_decoration->setObjectName(QStringLiteral("homeDecoration"));
    m_decoration->setGeometry(94, 92, 24, 24);
    m_decoration->setPixmap(ArtLibrary::pixmap(QStringLiteral("home_decoration"), QSize(24, 24)));

    m_account = new KitLabel(QStringLiteral("未登录"), Fonts::yahei(12, true),
                             Colours::fromColorRef(16090178), this);
    m_account->setObjectName(QStringLiteral("homeAccount"));
    m_account->setTextFormat(Qt::PlainText);
    m_account->setGeometry(206, 26, 400, 22);

    m_greeting = new KitLabel(QStringLiteral("请登录后使用相关服务.."), Fonts::yahei(10),
                              Colours::caption(), this);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setGeometry(134, 52, 600, 20);

    const QFont font = Fonts::yahei(10);
    // The registration line is built from five labels. Index 1 (date) and index 3 (days) are the
    // values that fill() and switchLoggedIn() rewrite, so the order of this list must stay as it
    // is.
    const QStringList parts = {QStringLiteral("您的账户注册于 "), QStringLiteral("0000:00:00"),
                               QStringLiteral("已使用综合缴费的相关服务"), QStringLiteral("0"),
                               QStringLiteral("天")};
    const QStringList names = {QString(), QStringLiteral("registrationDate"), QString(),
                               QStringLiteral("registrationDays"), QString()};
    for (int i = 0; i < parts.size(); ++i) {
        // An empty name marks a caption. Only the value labels get bold highlight text and an
        // object name.
        const bool value = !names.at(i).isEmpty();
        auto* label = new KitLabel(parts.at(i), value ? Fonts::yahei(10, true) : font,
                                   value ? Colours::highlight() : Colours::caption(), this);
        label->setTextFormat(Qt::PlainText);
        if (value)
            label->setObjectName(names.at(i));
        m_registration << label;
    }
    placeRegistrationLine();

    m_mood = new KitLabel(QString(), Fonts::yahei(10), Colours::fromColorRef(8409343), this);
    m_mood->setObjectName(QStringLiteral("moodLabel"));
    // The mood is the user's text: never read as rich text.
    m_mood->setTextFormat(Qt::PlainText);
    m_mood->setGeometry(206, 106, 560, 20);

    m_setMood =
        new KitLink(QStringLiteral("设置心情"), Fonts::yahei(10), Colours::highlight(), this);
    m_setMood->setObjectName(QStringLiteral("setMoodLink"));
    m_setMood->setGeometry(780, 106, 80, 20);
    connect(m_setMood, &KitLink::clicked, this, [this] { setMood(); });
}

// Lays out the registration labels from x 134 at y 78, each sized to its text and followed by a
// gap of 2 pixels. With widths 100 and 70, the second label starts at 236 and the third at 308. It
// must run again after any text change, or the labels overlap or leave gaps.
void AccountHomeView::placeRegistrationLine()
{
    int left = 134;
    for (KitLabel* label : std::as_const(m_registration)) {
        label->adjustSize();
        label->move(left, 78);
        left += label->width() + 2;
    }
}

void AccountHomeView::createFigures()
{
    m_income = figureLabel(this, QStringLiteral("signInIncome"), QPoint(60, 176), 100,
                           QStringLiteral("0元"));
    m_count = figureLabel(this, QStringLiteral("signInCount"), QPoint(220, 176), 100,
                          QStringLiteral("0次"));
    m_best = figureLabel(this, QStringLiteral("signInBest"), QPoint(380, 176), 120,
                         QStringLiteral("0元"));
    m_bestNote = figureLabel(this, QStringLiteral("signInBestNote"), QPoint(528, 176), 86,
                             QStringLiteral("无"));

    auto makeButton = [this](const QString& caption, const QString& name, int left) {
        auto* button = new KitButton(caption, this);
        button->setObjectName(name);
        const QSize size(120, 32);
        button->setPictures(ArtLibrary::pixmap(QStringLiteral("home_button_normal"), size),
                            ArtLibrary::pixmap(QStringLiteral("home_button_hover"), size),
                            ArtLibrary::pixmap(QStringLiteral("home_button_pressed"), size));
        button->setCaptionFont(Fonts::yahei(10));
        button->setCaptionColour(QColor(255, 255, 255, 220));
        button->setHandCursor(true);
        button->setGeometry(left, 162, 120, 32);
        return button;
    };
    m_autoSignIn =
        makeButton(QStringLiteral("自动签到设置"), QStringLiteral("autoSignInButton"), 628);
    m_refresh =
        makeButton(QStringLiteral("刷新签到记录"), QStringLiteral("refreshSignInButton"), 754);
    connect(m_autoSignIn, &KitButton::clicked, this, &AccountHomeView::openAutoSignIn);
    connect(m_refresh, &KitButton::clicked, this, [this] { refreshSignInRecords(); });

    // Between the buttons and the grid, right-aligned under "刷新签到记录".
    m_spendingChart =
        new KitLink(QStringLiteral("近30天消费 ›"), Fonts::song(9), Colours::highlight(), this);
    m_spendingChart->setObjectName(QStringLiteral("homeSpendingChartLink"));
    m_spendingChart->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spendingChart->setGeometry(724, 212, 150, 20);
    m_spendingChart->hide();
    connect(m_spendingChart, &KitLink::clicked, this, &AccountHomeView::spendingChartRequested);
}

void AccountHomeView::createRecords()
{
    m_grid = new SignInRecordsGrid(this);
    m_grid->setAccessibleName(QStringLiteral("签到记录"));
    m_grid->setGeometry(GridArea);
    // The grid gets the stored colours here, and applyAppearance() applies them to the labels as
    // well.
    m_grid->applyColours(SettingsFile::readSettings());
    connect(m_grid, &SignInRecordsGrid::headerDoubleClicked, this,
            &AccountHomeView::openAppearance);

    m_noRecords = new QLabel(this);
    m_noRecords->setObjectName(QStringLiteral("noRecordsPicture"));
    const QSize size(240, 120);
    m_noRecords->setPixmap(ArtLibrary::pixmap(QStringLiteral("home_no_records"), size));
    // Centred across the grid and 60 pixels below its top: x = 17 + (854 − 240) / 2 = 324, y =
    // 305.
    m_noRecords->setGeometry(GridArea.x() + (GridArea.width() - size.width()) / 2,
                             GridArea.y() + 60, size.width(), size.height());
    m_noRecords->hide();
    applyAppearance();
}

QString AccountHomeView::figureText(const QString& name) const
{
    // Returns an empty string when no QLabel child has that object name.
    const auto* label = findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

void AccountHomeView::fill()
{
    const Session& s = session();
    m_account->setText(s.userName);
    m_greeting->setText(QStringLiteral("亲爱的") + s.realName + QStringLiteral("欢迎您回来.."));
    m_registration.at(1)->setText(s.registeredOn);
    // The day count is taken from the registration text and today's date as PlatformActions
    // reports it.
    m_registration.at(3)->setText(QString::number(
        RegistrationDays::count(s.registeredOn, PlatformActions::instance().now().date())));
    // The date and day texts have just changed width, so the line is laid out again.
    placeRegistrationLine();
    fillMood();
    showStatistics();
    fillAvatar();
    m_decoration->show();
}

void AccountHomeView::fillMood()
{
    m_mood->setText(session().moodText);
}

void AccountHomeView::fillAvatar()
{
    // No picture (or one that does not load): the built-in one, never the previous account's.
    showAvatar(session().avatarImage);
}

void AccountHomeView::showStatistics()
{
    const Session& s = session();
    m_count->setText(QString::number(s.signInCount) + QStringLiteral("次"));
    m_income->setText(Amount::plain(s.signInIncome) + QStringLiteral("元"));
    m_best->setText(s.signInStatAmount + QStringLiteral("元"));
    m_bestNote->setText(s.signInStatNote);
}

void AccountHomeView::switchLoggedIn(bool loggedOut)
{
    // The grid stays display only either way until records load.
    BusyIndicator::setRuleEnabled(m_grid, false);
    // Logged in: only the controls are enabled and shown here. The texts are left to fill() and
    // showStatistics().
    if (!loggedOut) {
        BusyIndicator::setRuleEnabled(m_autoSignIn, true);
        BusyIndicator::setRuleEnabled(m_refresh, true);
        m_setMood->show();
        m_spendingChart->show();
        return;
    }
    // Logged out: the page returns to the placeholders it was built with, so nothing from the
    // previous account stays visible.
    m_grid->clearBody();
    m_noRecords->hide();
    BusyIndicator::setRuleEnabled(m_autoSignIn, false);
    BusyIndicator::setRuleEnabled(m_refresh, false);
    m_setMood->hide();
    m_spendingChart->hide();
    m_income->setText(QStringLiteral("0元"));
    m_count->setText(QStringLiteral("0次"));
    m_best->setText(QStringLiteral("0元"));
    m_bestNote->setText(QStringLiteral("无"));
    m_account->setText(QStringLiteral("未登录"));
    m_greeting->setText(QStringLiteral("请登录后使用相关服务.."));
    m_registration.at(1)->setText(QStringLiteral("0000:00:00"));
    m_registration.at(3)->setText(QStringLiteral("0"));
    placeRegistrationLine();
    m_mood->clear();
    m_decoration->hide();
    showDefaultAvatar();
}

QString AccountHomeView::moodText() const
{
    return m_mood->text();
}

void AccountHomeView::showDefaultAvatar()
{
    m_avatar->setPixmap(ArtLibrary::pixmap(QStringLiteral("default_avatar_small"), QSize(79, 79)));
}

void AccountHomeView::showAvatar(const QByteArray& pictureBytes)
{
    QImage picture;
    // Empty or undecodable bytes give the built-in avatar instead of keeping the old one.
    if (!picture.loadFromData(pictureBytes)) {
        showDefaultAvatar();
        return;
    }
    // The image is scaled to the label's current size at the screen's density.
    m_avatar->setPixmap(ArtLibrary::atScreenDensity(picture, m_avatar->size()));
}

QCoro::Task<> AccountHomeView::setMood()
{
    if (!session().loggedIn)
        co_return;
    QWidget* owner = shell().messageOwner();
    // The text is typed for the account logged in now.
    const AccountState::Generation askedUnder = account().generation();
    QString initial = m_mood->text();
    QString text;
    // Too long or empty: the box comes back with what was typed, without a message.
    for (;;) {
        const std::optional<QString> entered = PlatformActions::instance().inputText(
            owner, QStringLiteral("心情设置"), QStringLiteral("心情内容限制在四十个字符以内"),
            initial);
        if (!entered)
            co_return;
        if (MoodExchange::acceptable(*entered)) {
            text = *entered;
            break;
        }
        initial = *entered;
    }
    // If another account logged in while the box was open, the typed text is dropped without being
    // sent.
    if (!account().isCurrent(askedUnder))
        co_return;

    BusyIndicator busy{m_setMood};
    // The account is taken before the await, so the mood is stored below without going through the
    // view again.
    AccountState& account = this->account();
    const QStringList fields =
        MoodExchange::requestFields(session().userName, session().loginPassword, text);
    QPointer<AccountHomeView> self(this);
    const MoodOutcome outcome = co_await MoodExchange::run(*context().client(), fields);
    // The service holds the new mood: the account shows it whatever became of the view.
    const bool stored = !outcome.stale && outcome.kind == MoodOutcome::Kind::Stored;
    if (stored)
        account.setMood(askedUnder, text);
    // The view was destroyed during the request. The account state is already updated, and no
    // message is shown.
    if (!self)
        co_return;
    // When settleShared() handles the outcome itself, nothing more is shown here.
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    if (!stored) {
        MessageBox::inform(owner, outcome.text);
        co_return;
    }
    MessageBox::inform(owner, QStringLiteral("心情设置成功"));
}

void AccountHomeView::openAutoSignIn()
{
    if (!session().loggedIn)
        return;
    // The gate decides from the session's level, and it tells the user itself when it refuses.
    if (!GateNotice::pass(shell().messageOwner(), FeatureGates::Operation::OpenAutoSignIn,
                          session().level))
        return;
    Q_EMIT autoSignInRequested();
}

QCoro::Task<> AccountHomeView::refreshSignInRecords()
{
    if (!session().loggedIn)
        co_return;
    QWidget* owner = shell().messageOwner();
    BusyIndicator busy{m_refresh};
    const QStringList fields =
        SignInRecordsExchange::requestFields(session().userName, session().loginPassword);
    // Taken before the request, so the statistics are filed under the account that asked for them.
    const AccountState::Generation askedUnder = account().generation();
    QPointer<AccountHomeView> self(this);
    const SignInRecordsOutcome outcome =
        co_await SignInRecordsExchange::run(*context().client(), fields);
    if (!self)
        co_return;
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;
    // Every outcome other than Loaded shows the service's text as a warning and leaves the grid
    // and figures as they were.
    if (outcome.kind != SignInRecordsOutcome::Kind::Loaded) {
        MessageBox::warn(owner, outcome.text);
        co_return;
    }
    account().setSignInStatistics(askedUnder, outcome.count, outcome.income, outcome.bestDay,
                                  outcome.bestDayNote);
    showRecords(outcome);
}

void AccountHomeView::showRecords(const SignInRecordsOutcome& outcome)
{
    // The old rows are cleared first, so an empty result never shows the previous rows.
    m_grid->clearBody();
    if (outcome.noRecords) {
        m_noRecords->show();
        // The picture lies inside the grid's area, so it is raised above the grid.
        m_noRecords->raise();
    } else {
        QList<QStringList> rows;
        for (const SignInRecord& record : outcome.records)
            rows << record.cells();
        m_grid->fillBody(rows);
        m_noRecords->hide();
    }
    BusyIndicator::setRuleEnabled(m_grid, true);
}

void AccountHomeView::openAppearance()
{
    // The page itself is the dialog's target. WA_DeleteOnClose and open() make the dialog delete
    // itself after any close without blocking this call.
    auto* dialog = new AppearanceDialog(*this, shell().messageOwner());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> AccountHomeView::changeAvatar()
{
    co_await m_avatarChange->run();
}

void AccountHomeView::previewColour(const QString& key, quint32 colorRef)
{
    // Keys match the dialog's rows. An unknown key changes nothing.
    if (key == QStringLiteral("bt"))
        m_grid->setHeaderBackground(colorRef);
    else if (key == QStringLiteral("btwb"))
        m_grid->setHeaderText(colorRef);
    else if (key == QStringLiteral("bxnr")) {
        // Every body column, the highlighted ones included.
        m_grid->setBodyText(colorRef);
        // "bxnr" also sets the highlighted text, and "tsshu" afterwards sets only the highlighted
        // text. This matches the dialog, which copies the body colour into the "tsshu" swatch.
        m_grid->setHighlightText(colorRef);
    } else if (key == QStringLiteral("tsshu"))
        m_grid->setHighlightText(colorRef);
    else if (key == QStringLiteral("yhm"))
        m_account->setColour(Colours::fromColorRef(colorRef));
    else if (key == QStringLiteral("xq"))
        m_mood->setColour(Colours::fromColorRef(colorRef));
}

void AccountHomeView::applyAppearance()
{
    // Read from the file on every call, so previews that were never saved are replaced.
    const AppearanceColours colours = SettingsFile::readSettings();
    m_grid->applyColours(colours);
    m_account->setColour(Colours::fromColorRef(colours.userName));
    m_mood->setColour(Colours::fromColorRef(colours.mood));
}

/*
 * Builds the funds summary page: the account level with its badge and progress bar, the daily
 * sign-in line, five balance figures, the expected withdrawal time, four picture buttons and a
 * link to the 30-day spending chart. The constructor builds every widget with placeholder values,
 * and the fill methods later rewrite them from the session. Most clicks leave the view as the
 * signals upgradeRequested, autoSignInRequested and fundsPageRequested with a page number. The
 * chart link instead opens SpendingChartWindow directly. paintEvent draws the white background and
 * the two lines that separate the sections.
 */
#include "funds/FundsSummaryView.h"

#include "funds/SpendingChartWindow.h"
#include "protocol/Amount.h"
#include "session/core/AppContext.h"
#include "session/core/SignInLine.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/GateNotice.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"
#include "ui/KitPanel.h"
#include "ui/MessageBox.h"
#include "usercentre/core/AccountLevel.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// The height of the level track and bar; showBar centres the marker on it.
constexpr int SummaryBarHeight = 10;
const QSize MarkerSize(18, 22);
const QSize BadgeSize(64, 64);
// The strip spans y 140 to 180, so text placed at 150 with a height of 20 sits in its middle.
constexpr int SignInTop = 150;
constexpr int SignInLeft = 26;

} // namespace

FundsSummaryView::FundsSummaryView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("FundsSummaryView"));
    createLevelBlock();
    createSignInLine();
    createFigures();
    createButtons();
    createChartLink();
}

void FundsSummaryView::createLevelBlock()
{
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("levelBadge"));
    m_badge->setGeometry(QRect(QPoint(28, 20), BadgeSize));
    // Until fillLevel runs with a recognized level, the badge and bar show
    // AccountLevel::personal().
    m_badgeName = AccountLevel::badgeName(AccountLevel::personal());
    m_badge->setPixmap(ArtLibrary::pixmap(m_badgeName, BadgeSize));

    m_levelLine = new KitLabel(QStringLiteral("您的账户级别为："), Fonts::yahei(24),
                               Colours::highlight(), this);
    m_levelLine->setObjectName(QStringLiteral("levelLine"));
    m_levelLine->setGeometry(BarLeft - 2, 16, 580, 50);

    m_track = new QLabel(this);
    m_track->setObjectName(QStringLiteral("levelTrack"));
    m_track->setGeometry(BarLeft, BarTop, AccountLevel::BarFullWidth, SummaryBarHeight);
    // The track always has the full bar width; the bar drawn over it is narrowed in showBar.
    m_track->setPixmap(ArtLibrary::pixmap(QStringLiteral("level_track"), m_track->size()));

    m_bar = new QLabel(this);
    m_bar->setObjectName(QStringLiteral("levelBar"));
    // Scaled contents let the full-width bar picture shrink into whatever width showBar gives the
    // label.
    m_bar->setScaledContents(true);
    m_bar->setPixmap(ArtLibrary::pixmap(QStringLiteral("level_bar"),
                                        QSize(AccountLevel::BarFullWidth, SummaryBarHeight)));

    m_marker = new QLabel(this);
    m_marker->setObjectName(QStringLiteral("levelMarker"));
    m_marker->resize(MarkerSize);
    m_marker->setPixmap(ArtLibrary::pixmap(QStringLiteral("level_marker"), MarkerSize));
    showBar(AccountLevel::barWidth(AccountLevel::personal()));

    auto* hint = new KitLabel(QStringLiteral("升级账户级别以获取更多的用户特权与功能"),
                              Fonts::song(12), QColor(128, 128, 128), this);
    hint->setObjectName(QStringLiteral("levelHint"));
    hint->move(BarLeft, 104);
    hint->adjustSize();

    m_upgradeLink =
        new KitLink(QStringLiteral("点击升级"), Fonts::song(12), Colours::highlight(), this);
    m_upgradeLink->setObjectName(QStringLiteral("upgradeLink"));
    // Placed 12 pixels right of the hint, which adjustSize has just sized to its text.
    m_upgradeLink->move(hint->geometry().right() + 12, 104);
    m_upgradeLink->adjustSize();
    connect(m_upgradeLink, &KitLink::clicked, this, &FundsSummaryView::upgradeRequested);
}

void FundsSummaryView::createSignInLine()
{
    m_strip = new KitPanel(this);
    m_strip->setObjectName(QStringLiteral("signInStrip"));
    m_strip->setGeometry(16, SignInTop - 10, 673, 40);
    m_strip->setColours(QColor(0, 136, 255, 22), QColor(0, 136, 255, 12));
    m_strip->setBorder(QColor(0, 136, 255, 40));

    // A placeholder line for the first layout; fillSignInLine replaces it from the session.
    const SignInLine initial = SignInLine::of(false, false, false, QString());
    m_signInText = new KitLabel(initial.text, Fonts::yahei(9), Colours::caption(), this);
    m_signInText->setObjectName(QStringLiteral("signInText"));
    m_signInAmount =
        new KitLabel(initial.amountText(), Fonts::yahei(9, true), Colours::orange(), this);
    m_signInAmount->setObjectName(QStringLiteral("signInAmount"));
    m_signInText->setGeometry(SignInLeft, SignInTop, initial.textWidth, 20);
    // A fixed 120 pixels here; fillSignInLine later fits the width to the text.
    m_signInAmount->setGeometry(m_signInText->geometry().right() + 2, SignInTop, 120, 20);

    m_autoSignInLink =
        new KitLink(QStringLiteral("设置自动签到"), Fonts::song(9), Colours::highlight(), this);
    m_autoSignInLink->setObjectName(QStringLiteral("autoSignInLink"));
    m_autoSignInLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_autoSignInLink->setGeometry(589, SignInTop, 90, 20);
    connect(m_autoSignInLink, &KitLink::clicked, this, &FundsSummaryView::openAutoSignIn);
}

// The icon sits at at, the caption 32 pixels to its right and 128 wide, and the value after that,
// 176 wide; at (28, 212) puts the value at x 188. With no icon the space stays empty, so the
// captions still line up. Only the value label is returned, since it is the only part the fill
// methods change.
KitLabel* FundsSummaryView::figure(const QString& icon, const QString& caption, const QString& name,
                                   QPoint at, const QString& initial)
{
    if (!icon.isEmpty()) {
        auto* picture = new QLabel(this);
        picture->setGeometry(at.x(), at.y(), 24, 24);
        picture->setPixmap(ArtLibrary::pixmap(icon, QSize(24, 24)));
    }
    auto* label = new KitLabel(caption, Fonts::yahei(10), Colours::caption(), this);
    label->setGeometry(at.x() + 32, at.y(), 128, 24);
    auto* value = new KitLabel(initial, Fonts::yahei(11, true), Colours::orange(), this);
    value->setObjectName(name);
    value->setGeometry(at.x() + 32 + 128, at.y(), 176, 24);
    return value;
}

void FundsSummaryView::createFigures()
{
    const int left = 28;
    const int right = 344;
    m_funds = figure(QStringLiteral("figure_funds"), QStringLiteral("账户资金"),
                     QStringLiteral("fundsBalanceValue"), QPoint(left, 212));
    m_credit = figure(QStringLiteral("figure_credit"), QStringLiteral("可用信用点"),
                      QStringLiteral("creditBalanceValue"), QPoint(right, 212));
    m_frozen = figure(QStringLiteral("figure_frozen"), QStringLiteral("冻结信用点"),
                      QStringLiteral("frozenCreditValue"), QPoint(left, 256));
    m_outgoing = figure(QStringLiteral("figure_outgoing"), QStringLiteral("转出中的信用点"),
                        QStringLiteral("creditOutgoingValue"), QPoint(right, 256));
    m_withdrawing = figure(QStringLiteral("figure_withdraw"), QStringLiteral("提现资金"),
                           QStringLiteral("withdrawingFundsValue"), QPoint(left, 300));
    m_due = figure(QString(), QStringLiteral("预计提现到账时间："),
                   QStringLiteral("withdrawalDueValue"), QPoint(right, 300),
                   QStringLiteral("当前没有提现订单"));
    // The due time is text, not money, so it takes the caption font and colour in place of the
    // bold orange used for balances.
    m_due->setFont(Fonts::yahei(10));
    m_due->setColour(Colours::caption());
}

KitButton* FundsSummaryView::fundsButton(const QString& picture, const QString& name, int left,
                                         int page)
{
    // Buttons 160 wide at x 17, 187, 357 and 527 leave 10 pixels between them.
    const QSize size(160, 56);
    auto* button = new KitButton(QString(), this);
    button->setObjectName(name);
    button->setGeometry(left, 382, size.width(), size.height());
    button->setHandCursor(true);
    button->setFocusPolicy(Qt::TabFocus);
    const QPixmap face = ArtLibrary::pixmap(picture, size);
    button->setPictures(face, face, face);
    // Pages requested: 充值 1, both transfer buttons 2, 提现 3.
    connect(button, &KitButton::clicked, this, [this, page] { goToFundsPage(page); });
    return button;
}

void FundsSummaryView::createButtons()
{
    m_topUp = fundsButton(QStringLiteral("funds_topup"), QStringLiteral("topUpButton"), 17, 1);
    m_withdraw =
        fundsButton(QStringLiteral("funds_withdraw"), QStringLiteral("withdrawButton"), 187, 3);
    m_toCredit =
        fundsButton(QStringLiteral("funds_to_credit"), QStringLiteral("toCreditButton"), 357, 2);
    m_toCash = fundsButton(QStringLiteral("funds_to_cash"), QStringLiteral("toCashButton"), 527, 2);
    // The captions are drawn in the pictures.
    m_topUp->setPurpose(QStringLiteral("账户充值"));
    m_withdraw->setPurpose(QStringLiteral("资金提现"));
    m_toCredit->setPurpose(QStringLiteral("余额转信用点"));
    m_toCash->setPurpose(QStringLiteral("信用点转余额"));
}

void FundsSummaryView::createChartLink()
{
    // In the free space under the figures, right-aligned like "设置自动签到".
    auto* link =
        new KitLink(QStringLiteral("近30天消费 ›"), Fonts::song(9), Colours::highlight(), this);
    link->setObjectName(QStringLiteral("spendingChartLink"));
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link->setGeometry(529, 332, 150, 20);
    connect(link, &KitLink::clicked, this, &FundsSummaryView::openSpendingChart);
}

void FundsSummaryView::openSpendingChart()
{
    SpendingChartWindow::open(context(), shell());
}

void FundsSummaryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Separators at y 194, between the sign-in strip and the figures, and at 360, between the
    // figures and the buttons at 382, with a 16-pixel margin on each side.
    painter.fillRect(QRect(16, 194, width() - 32, 1), QColor(236, 236, 236));
    painter.fillRect(QRect(16, 360, width() - 32, 1), QColor(236, 236, 236));
}

void FundsSummaryView::showBar(int width)
{
    m_bar->setGeometry(BarLeft, BarTop, width, SummaryBarHeight);
    // The marker's left edge sits at the bar's end, centred vertically: BarTop + 5 − 11 puts it 6
    // pixels above the bar's top. Raising it keeps it above bar and track.
    m_marker->move(BarLeft + width, BarTop + SummaryBarHeight / 2 - MarkerSize.height() / 2);
    m_marker->raise();
}

void FundsSummaryView::fillLevel()
{
    const QString& level = session().level;
    m_levelLine->setText(QStringLiteral("您的账户级别为：") + level);
    // The text always shows the session's level; an unrecognized level leaves the previous badge
    // and bar as they were.
    if (!AccountLevel::isLevel(level))
        return;
    m_badgeName = AccountLevel::badgeName(level);
    m_badge->setPixmap(ArtLibrary::pixmap(m_badgeName, BadgeSize));
    showBar(AccountLevel::barWidth(level));
}

void FundsSummaryView::fillSignInLine()
{
    const SignInLine line = SignInLine::of(session());
    m_signInText->setText(line.text);
    m_signInText->setGeometry(SignInLeft, SignInTop, line.textWidth, 20);
    m_signInAmount->setText(line.amountText());
    const int amountLeft = m_signInText->geometry().right() + 2;
    // The width is the text's advance plus 4 pixels, and the label starts 2 pixels right of the
    // sign-in text.
    const int amountWidth =
        m_signInAmount->fontMetrics().horizontalAdvance(m_signInAmount->text()) + 4;
    m_signInAmount->setGeometry(amountLeft, SignInTop, amountWidth, 20);
}

void FundsSummaryView::fillFigures()
{
    const Session& s = session();
    m_funds->setText(Amount::money(s.fundsBalance));
    m_credit->setText(Amount::money(s.creditBalance));
    m_frozen->setText(Amount::money(s.frozenCredit));
    m_outgoing->setText(Amount::money(s.creditOutgoing));
    m_withdrawing->setText(Amount::money(s.withdrawingFunds));
}

void FundsSummaryView::fillWithdrawalDue()
{
    const Session& s = session();
    // Because of fabs, a negative amount also counts as an open order; the placeholder text
    // returns only when nothing is being withdrawn.
    if (Amount::greater(std::fabs(s.withdrawingFunds), 0.0))
        m_due->setText(s.withdrawalDueTime + QStringLiteral("之前"));
    else
        m_due->setText(QStringLiteral("当前没有提现订单"));
}

void FundsSummaryView::openAutoSignIn()
{
    if (!session().loggedIn)
        return;
    // The gate gets the message owner and the session level; when it refuses, nothing is emitted.
    if (!GateNotice::pass(shell().messageOwner(), FeatureGates::Operation::OpenAutoSignIn,
                          session().level))
        return;
    Q_EMIT autoSignInRequested();
}

void FundsSummaryView::goToFundsPage(int page)
{
    Q_EMIT fundsPageRequested(page);
}

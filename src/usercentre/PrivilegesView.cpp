/*
 * Builds the privileges page: a two-column grid of tick or cross marks, one per feature, and one
 * row per outlet (PC shop, Wap shop, Android app, iOS app) with a status label and a button. The
 * constructor lays out the look of a page with no account, and switchLoggedIn(true) restores that
 * same look. fillFeatures replaces the marks, status texts and button states with what
 * PrivilegeState::of derives from the session's level and its four outlet addresses. Each outlet
 * button calls useOutlet, which reads that outlet's address from the session at click time.
 * Features and Outlets are indexed in the same order as PrivilegeState's ticks and outlets.
 */
#include "usercentre/PrivilegesView.h"

#include "protocol/WebAddress.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QLabel>

namespace {

// Captions of the feature grid; fillFeatures pairs ticks[i] with Features[i], so this order must
// follow PrivilegeState's.
const char* const Features[PrivilegeState::FeatureCount] = {
    "综合缴费：", "综合查询：",  "便民查询：", "每日签到：",
    "自动签到：", "任务参与1：", "任务参与2："};

// Fixed texts and art of one outlet row. useOutlet chooses between opening and copying by the
// outlet index PcShop, not by whether copied is empty.
struct OutletFacts
{
    const char* icon;
    const char* caption;
    const char* button;
    const char* copied;   // the message after copying; empty: the address is opened
    const char* notReady; // the message while the outlet is being built
};

// Rows run PC shop, Wap shop, Android app, iOS app, the same order as the addresses handed to
// PrivilegeState::of in fillFeatures and listed in useOutlet.
const OutletFacts Outlets[PrivilegeState::OutletCount] = {
    {"outlet_pc", "独立PC商城", "点击进入", "", "商城正在架设中,暂未生效,请尽快与客服专员联系"},
    {"outlet_wap", "独立Wap手机商城", "移动设备中访问",
     "Wap商城地址已复制到剪贴板，请将网址在移动设备端浏览器中打开",
     "Wap商城正在架设中,暂未生效,请尽快与客服专员联系"},
    {"outlet_android", "我的安卓APP应用", "复制下载地址",
     "安卓应用下载地址已复制到剪贴板，请下载至安卓设备中并安装，制作二维码可联系客服专员。",
     "应用制作中,暂未生效,请尽快与客服专员联系"},
    {"outlet_ios", "我的IOS app应用", "复制下载地址",
     "Ios应用下载地址已复制到剪贴板，请下载至Ios设备中并安装，制作二维码可联系客服专员。",
     "应用制作中,暂未生效,请尽快与客服专员联系"},
};

// Places a bold caption at y and a grey rule 1 pixel high and 645 wide, 28 pixels below it. Both
// belong to parent; only the caption is returned.
KitLabel* sectionHeader(QWidget* parent, const QString& text, int y)
{
    auto* label = new KitLabel(text, Fonts::yahei(12, true), QColor(64, 64, 64), parent);
    label->setGeometry(30, y, 300, 26);
    auto* rule = new QLabel(parent);
    rule->setGeometry(30, y + 28, 645, 1);
    rule->setStyleSheet(QStringLiteral("background: rgb(236,236,236);"));
    return label;
}

} // namespace

PrivilegesView::PrivilegesView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("PrivilegesView"));
    // The title takes the highlight colour at alpha 200 of 255, so it is slightly see-through.
    QColor titleColour = Colours::highlight();
    titleColour.setAlpha(200);
    m_title = new KitLabel(QString(), Fonts::yahei(20, true), titleColour, this);
    m_title->setObjectName(QStringLiteral("privilegesTitle"));
    m_title->setGeometry(30, 10, 500, 44);

    sectionHeader(this, QStringLiteral("功能权限"), 60);
    // Items 0 to 3 fill the left column at x 48 and the rest go into the right column at x 378.
    // Rows are 32 pixels apart from y 96; for example, i = 5 gives column 1, row 1, left 378, top
    // 128.
    for (int i = 0; i < PrivilegeState::FeatureCount; ++i) {
        const int column = i < 4 ? 0 : 1;
        const int row = i < 4 ? i : i - 4;
        const int left = 48 + column * 330;
        const int top = 96 + row * 32;
        auto* caption = new KitLabel(QString::fromUtf8(Features[i]), Fonts::yahei(11),
                                     Colours::caption(), this);
        caption->setGeometry(left, top, 110, 26);
        m_marks[i] = new QLabel(this);
        m_marks[i]->setObjectName(QStringLiteral("featureMark%1").arg(i + 1));
        // The 16-pixel mark sits 112 pixels right of its caption and 5 pixels lower, which centres
        // it on the 26-pixel caption height.
        m_marks[i]->setGeometry(left + 112, top + 5, 16, 16);
        // Before any account, only the first feature shows a tick; switchLoggedIn repeats this.
        setMark(i, i == 0);
    }

    sectionHeader(this, QStringLiteral("我的商城与应用"), 232);
    for (int i = 0; i < PrivilegeState::OutletCount; ++i) {
        const OutletFacts& facts = Outlets[i];
        // Outlet rows are 50 pixels apart from y 270, so the iOS row (i = 3) starts at 420.
        const int top = 270 + i * 50;
        auto* icon = new QLabel(this);
        icon->setGeometry(48, top, 36, 36);
        icon->setPixmap(ArtLibrary::pixmap(QString::fromLatin1(facts.icon), icon->size()));
        auto* caption = new KitLabel(QString::fromUtf8(facts.caption), Fonts::yahei(11),
                                     Colours::caption(), this);
        caption->setGeometry(96, top + 5, 170, 26);
        m_statuses[i] =
            new KitLabel(PrivilegeState::notOwnedText(), Fonts::yahei(11), Colours::red(), this);
        m_statuses[i]->setObjectName(QStringLiteral("outletStatus%1").arg(i + 1));
        m_statuses[i]->setGeometry(280, top + 5, 220, 26);
        auto* button = new KitButton(QString::fromUtf8(facts.button), this);
        button->setObjectName(QStringLiteral("outletButton%1").arg(i + 1));
        button->setGeometry(530, top + 2, 130, 32);
        button->setCaptionFont(Fonts::yahei(13));
        button->setCaptionColour(Qt::white);
        button->setHandCursor(true);
        button->setPictures(
            ArtLibrary::pixmap(QStringLiteral("button_blue_normal"), button->size()),
            ArtLibrary::pixmap(QStringLiteral("button_blue_hover"), button->size()),
            ArtLibrary::pixmap(QStringLiteral("button_blue_pressed"), button->size()),
            ArtLibrary::pixmap(QStringLiteral("button_blue_disabled"), button->size()));
        // The button stays disabled until fillFeatures finds the outlet owned.
        BusyIndicator::setRuleEnabled(button, false);
        // The index is captured by value, so each button passes its own row to useOutlet.
        connect(button, &KitButton::clicked, this, [this, i] { useOutlet(i); });
        m_buttons[i] = button;
    }
}

// Records the tick in m_ticked, which featureTicked reads, and swaps the icon between the tick and
// cross art.
void PrivilegesView::setMark(int row, bool ticked)
{
    m_ticked[row] = ticked;
    m_marks[row]->setPixmap(ArtLibrary::pixmap(
        ticked ? QStringLiteral("tick") : QStringLiteral("cross"), QSize(16, 16)));
}

void PrivilegesView::fillFeatures()
{
    const Session& s = session();
    const auto state =
        PrivilegeState::of(s.level, {s.pcShopUrl, s.wapShopUrl, s.androidAppUrl, s.iosAppUrl});
    // When PrivilegeState::of gives no result, the page keeps whatever it shows now.
    if (!state)
        return;
    for (int i = 0; i < PrivilegeState::FeatureCount; ++i)
        setMark(i, state->ticks[i]);
    for (int i = 0; i < PrivilegeState::OutletCount; ++i) {
        const auto& row = state->outlets[i];
        m_statuses[i]->setText(row.status);
        // An owned outlet gets its status in the highlight colour and an enabled button; any other
        // outlet gets red and a disabled button.
        m_statuses[i]->setColour(row.owned ? Colours::highlight() : Colours::red());
        BusyIndicator::setRuleEnabled(m_buttons[i], row.owned);
    }
}

void PrivilegesView::fillTitle()
{
    m_title->setText(session().level);
}

void PrivilegesView::switchLoggedIn(bool loggedOut)
{
    // A login changes nothing here; the fill methods bring in the new account's figures.
    if (!loggedOut)
        return;
    m_title->clear();
    for (int i = 0; i < PrivilegeState::FeatureCount; ++i)
        setMark(i, i == 0);
    for (int i = 0; i < PrivilegeState::OutletCount; ++i) {
        m_statuses[i]->setText(PrivilegeState::notOwnedText());
        m_statuses[i]->setColour(Colours::red());
        BusyIndicator::setRuleEnabled(m_buttons[i], false);
    }
}

void PrivilegesView::useOutlet(int outlet)
{
    // Indexes outside the outlet range are ignored.
    if (outlet < 0 || outlet >= PrivilegeState::OutletCount)
        return;
    // The addresses are read again at click time, so a click uses the session's current address
    // even if fillFeatures has not run since it changed.
    const Session& s = session();
    const QString addresses[PrivilegeState::OutletCount] = {s.pcShopUrl, s.wapShopUrl,
                                                            s.androidAppUrl, s.iosAppUrl};
    const QString& address = addresses[outlet];
    const OutletFacts& facts = Outlets[outlet];
    QWidget* owner = shell().messageOwner();
    const int flags = SystemMessageBox::Ok | SystemMessageBox::IconInformation;
    // An address equal to PrivilegeState::notReady() marks an outlet that is still being built.
    // That outlet only shows its own notice; nothing is opened or copied.
    if (address == PrivilegeState::notReady()) {
        SystemMessageBox::show(owner, QString::fromUtf8(facts.notReady), QStringLiteral("提示"),
                               flags);
        return;
    }
    // Only the PC shop is opened in a browser; every other outlet falls through to copying.
    if (outlet == PrivilegeState::PcShop) {
        // A shop address stored without a scheme ("www.x.com") is a web address.
        ServiceNotices::openWebAddress(owner, WebAddress::withDefaultScheme(address));
        return;
    }
    // The Wap shop and the two apps put the address on the clipboard, then explain with the
    // outlet's copied message.
    PlatformActions::instance().setClipboardText(address);
    SystemMessageBox::show(owner, QString::fromUtf8(facts.copied), QStringLiteral("提示"), flags);
}

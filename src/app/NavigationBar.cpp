/*
 * Builds the seven header buttons from the Items table and lays them out in one row. Each button's
 * click becomes itemClicked with the button's number, counted from 1. The StripKeys object gets
 * the same buttons, and select() keeps each button's selected face in step with the key strip's
 * current item.
 */
#include "app/NavigationBar.h"

#include "ui/ArtLibrary.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/StripKeys.h"

namespace {

// One caption and one picture name for each item, in the bar's order.
struct ItemSpec
{
    const char* caption;
    const char* icon;
};

// The array holds exactly ItemCount entries, so the loop below reads one entry for each button it
// makes.
const ItemSpec Items[NavigationBar::ItemCount] = {
    {"用户中心", "nav_user"},   {"综合缴费", "nav_recharge"}, {"便民查询", "nav_query"},
    {"便民魔方", "nav_tools"},  {"资金统计", "nav_stats"},    {"资金管理", "nav_funds"},
    {"账户记录", "nav_records"}};

} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationBar"));
    setFixedSize(902, 128);
    const QPixmap selectedFace = ArtLibrary::pixmap(QStringLiteral("nav_selected"), QSize(90, 90));
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = new KitButton(QString::fromUtf8(Items[i].caption), this);
        item->setObjectName(QStringLiteral("navItem%1").arg(i + 1));
        // Buttons are 90 pixels wide and start 95 pixels apart, which leaves a 5-pixel gap. Item i
        // starts at x = 20 + 95·i, so the seventh item (i = 6) spans x = 590 to 680.
        item->setGeometry(20 + 95 * i, 32, 90, 90);
        item->setCaptionFont(Fonts::yahei(13));
        item->setCaptionColour(Qt::white);
        item->setIconPicture(ArtLibrary::pixmap(QString::fromLatin1(Items[i].icon), QSize(48, 48)));
        // Only the third picture is set, and the same selected face is shared by every item. The
        // first two pictures are empty pixmaps.
        item->setPictures(QPixmap(), QPixmap(), selectedFace);
        item->setHandCursor(true);
        // i is captured by value, so each button emits its own number. The number is 1-based, like
        // the argument of select().
        connect(item, &KitButton::clicked, this, [this, i] { Q_EMIT itemClicked(i + 1); });
        m_items.append(item);
    }
    m_keys = new StripKeys({m_items.begin(), m_items.end()}, this);
    // The bar starts with item 1 selected, which matches m_selected's initial value.
    select(1);
}

void NavigationBar::select(int item)
{
    m_selected = item;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i + 1 == item);
    m_keys->setCurrent(item);
}

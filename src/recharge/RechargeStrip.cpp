#include "recharge/RechargeStrip.h"

#include "recharge/RechargeStripEntry.h"
#include "ui/ArtLibrary.h"
#include "ui/StripKeys.h"

#include <QPainter>

RechargeStrip::RechargeStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rechargeStrip"));
    resize(156, 477);
    struct Item
    {
        const char* caption;
        const char* icon;
        const char* name;
    };
    static const Item items[EntryCount] = {
        {"手机充值", "strip_mobile", "stripMobile"},
        {"流量直充", "strip_data", "stripData"},
        {"腾讯系列直充", "strip_tencent", "stripTencent"},
        {"加油卡充值", "strip_fuel", "stripFuel"},
        {"固话/宽带充值", "strip_landline", "stripLandline"},
        {"游戏充值", "strip_game", "stripGame"},
        {"批量充值", "strip_batch", "stripBatch"},
    };
    for (int i = 0; i < EntryCount; ++i) {
        const Item& item = items[i];
        // The first entry's caption is one size larger; sizes never change afterwards.
        auto* entry = new RechargeStripEntry(
            QString::fromUtf8(item.caption),
            ArtLibrary::pixmap(QString::fromLatin1(item.icon), QSize(40, 40)), i == 0 ? 16 : 15,
            this);
        entry->setObjectName(QString::fromLatin1(item.name));
        entry->move(1, i * RechargeStripEntry::EntrySize.height());
        const int number = i + 1;
        connect(entry, &RechargeStripEntry::clicked, this,
                [this, number] { Q_EMIT entryClicked(number); });
        m_entries.append(entry);
    }
    // Shown once an account that may order signs in.
    m_entries.at(BatchEntry - 1)->hide();
    m_keys = new StripKeys({m_entries.begin(), m_entries.end()}, this);
    select(1);
}

RechargeStripEntry* RechargeStrip::entry(int number) const
{
    return number >= 1 && number <= EntryCount ? m_entries.at(number - 1) : nullptr;
}

void RechargeStrip::select(int number)
{
    m_selected = number;
    for (int i = 0; i < EntryCount; ++i)
        m_entries.at(i)->setSelected(i + 1 == number);
    m_keys->setCurrent(number);
}

void RechargeStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 236, 236, 100));
}

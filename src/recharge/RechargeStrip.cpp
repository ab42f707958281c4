/*
 * Builds the vertical strip of entries: one per recharge kind, then the game and batch entries.
 * Each entry's click emits entryClicked with its 1-based number. The entries are handed to
 * StripKeys, whose current entry select() keeps in step with the highlighted one. The batch entry
 * starts hidden, and entry 1 is selected on construction.
 */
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
        QString caption;
        QString icon;
        QString name;
    };
    // The recharge kinds' entries, then the game page's and the batch page's.
    QList<Item> items;
    for (const RechargeKind& kind : RechargeKinds::all())
        items.append({kind.stripCaption, kind.stripIcon, kind.stripName});
    items.append(
        {QStringLiteral("游戏充值"), QStringLiteral("strip_game"), QStringLiteral("stripGame")});
    items.append(
        {QStringLiteral("批量充值"), QStringLiteral("strip_batch"), QStringLiteral("stripBatch")});
    // Builds entryCount() entries by index, so items must hold at least that many.
    for (int i = 0; i < entryCount(); ++i) {
        const Item& item = items.at(i);
        // The first entry's caption is one size larger; sizes never change afterwards.
        auto* entry = new RechargeStripEntry(
            item.caption, ArtLibrary::pixmap(item.icon, QSize(40, 40)), i == 0 ? 16 : 15, this);
        entry->setObjectName(item.name);
        // Stacked one entry height apart, 1 px in from the left.
        entry->move(1, i * RechargeStripEntry::EntrySize.height());
        // Numbers are 1-based and captured by value for each entry's click.
        const int number = i + 1;
        connect(entry, &RechargeStripEntry::clicked, this,
                [this, number] { Q_EMIT entryClicked(number); });
        m_entries.append(entry);
    }
    // Shown once an account that may order logs in.
    m_entries.at(batchEntry() - 1)->hide();
    m_keys = new StripKeys({m_entries.begin(), m_entries.end()}, this);
    select(1);
}

RechargeStripEntry* RechargeStrip::entry(int number) const
{
    // Out-of-range numbers, 0 included, give null.
    return number >= 1 && number <= entryCount() ? m_entries.at(number - 1) : nullptr;
}

void RechargeStrip::select(int number)
{
    // No range check: a number outside 1..entryCount() leaves every entry unselected.
    m_selected = number;
    for (int i = 0; i < entryCount(); ++i)
        m_entries.at(i)->setSelected(i + 1 == number);
    m_keys->setCurrent(number);
}

void RechargeStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Light grey at alpha 100 of 255, so the parent shows through.
    painter.fillRect(rect(), QColor(236, 236, 236, 100));
}

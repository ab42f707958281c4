#pragma once

#include "recharge/core/RechargeKinds.h"

#include <QList>
#include <QWidget>

class RechargeStripEntry;
class StripKeys;

// The navigation strip at the left of the recharge view: a light grey panel (156 × 477)
// with an entry per recharge kind, then the game page's and the batch page's, stacked from
// the top (batch recharge only while an account that may order is logged in). Entry 1 is selected
// at creation. One Tab stop (the selected entry); the arrow keys move between the entries, Enter or
// Space chooses one.
class RechargeStrip : public QWidget
{
    Q_OBJECT
public:
    // An entry per recharge kind, then the game page's and the batch page's.
    static int gameEntry() { return RechargeKinds::gamePage(); }
    static int batchEntry() { return gameEntry() + 1; }
    static int entryCount() { return batchEntry(); }

    explicit RechargeStrip(QWidget* parent = nullptr);

    // Entry 1 to entryCount().
    RechargeStripEntry* entry(int number) const;
    int selected() const { return m_selected; }
    void select(int number);

Q_SIGNALS:
    void entryClicked(int number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RechargeStripEntry*> m_entries;
    StripKeys* m_keys = nullptr;
    int m_selected = 1;
};

#pragma once

#include <QList>
#include <QWidget>

class RechargeStripEntry;
class StripKeys;

// The navigation strip at the left of the recharge view: a light grey panel (156 × 477)
// with seven entries stacked from the top (the seventh, batch recharge, only while an
// account that may order is signed in). Entry 1 is selected at creation. One Tab stop (the
// selected entry); the arrow keys move between the entries, Enter or Space chooses one.
class RechargeStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int EntryCount = 7;
    static constexpr int GameEntry = 6;
    static constexpr int BatchEntry = 7;

    explicit RechargeStrip(QWidget* parent = nullptr);

    // Entry 1 to 7.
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

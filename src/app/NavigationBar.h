#pragma once

#include <QList>
#include <QWidget>

class KitButton;
class StripKeys;

// The seven navigation items on the main window's header: one Tab stop (the selected item),
// the arrow keys move between the items, Enter or Space chooses one.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ItemCount = 7;

    explicit NavigationBar(QWidget* parent = nullptr);

    // Marks item i (1 to 7) selected and the others not.
    void select(int item);
    int selected() const { return m_selected; }
    KitButton* item(int i) const { return m_items.value(i - 1); }

Q_SIGNALS:
    void itemClicked(int item);

private:
    QList<KitButton*> m_items;
    StripKeys* m_keys = nullptr;
    int m_selected = 1;
};

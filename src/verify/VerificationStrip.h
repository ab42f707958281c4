#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class StripKeys;

// The navigation strip at the left of the verification view: light grey, 154 pixels wide,
// four text entries of 154 × 50 stacked from the top. The selected entry is drawn in the
// highlight colour at size 16, the others in grey at size 15. Entry 1 starts selected.
// The keyboard reaches the selected entry by Tab; the arrow keys move between the entries,
// Enter or Space chooses one (as a click does).
class VerificationStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 154;
    static constexpr QSize EntrySize{154, 50};
    static constexpr int EntryCount = 4;

    explicit VerificationStrip(QWidget* parent = nullptr);

    int selected() const { return m_selected; }
    void select(int number);
    QString caption(int number) const { return m_captions.value(number - 1); }
    // The colour entry n is drawn in.
    QColor captionColour(int number) const;
    // The entry under a point of the strip; 0 for none.
    int entryAt(const QPoint& point) const;
    // The keyboard's (and screen reader's) button for entry n, laid over it.
    QAbstractButton* entry(int number) const;

Q_SIGNALS:
    void entryClicked(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect entryRect(int number) const;

    QStringList m_captions;
    QList<QAbstractButton*> m_entries;
    StripKeys* m_keys = nullptr;
    int m_selected = 1;
    int m_hovered = 0;
};

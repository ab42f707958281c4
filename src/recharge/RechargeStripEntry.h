#pragma once

#include <QAbstractButton>
#include <QPixmap>

// One entry of the recharge navigation strip (154 × 50): an icon at the left and the
// caption beside it, in the highlight colour while selected and grey otherwise.
class RechargeStripEntry : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr QSize EntrySize{154, 50};

    RechargeStripEntry(const QString& caption, const QPixmap& icon, int pointSize,
                       QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor captionColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap m_icon;
    bool m_selected = false;
    bool m_hovered = false;
};

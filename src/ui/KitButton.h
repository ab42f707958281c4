#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>

// A custom-drawn button: a caption in its own font and colour over one picture per state
// (normal, mouse over, pressed; optionally disabled). Without pictures it draws a flat
// rounded face in the highlight colour. Disabled, it ignores clicks and keys.
class KitButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KitButton(const QString& caption = QString(), QWidget* parent = nullptr);

    void setCaptionFont(const QFont& font);
    void setCaptionColour(const QColor& colour);
    void setPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                     const QPixmap& disabled = QPixmap());
    void setHandCursor(bool on);
    // A two-state item (navigation entries): drawn with the pressed picture while selected.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // An icon drawn above the caption (navigation items); null for none.
    void setIconPicture(const QPixmap& icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_captionColour = Qt::white;
    QPixmap m_normal;
    QPixmap m_hover;
    QPixmap m_pressed;
    QPixmap m_disabled;
    QPixmap m_icon;
    bool m_hovered = false;
    bool m_selected = false;
};

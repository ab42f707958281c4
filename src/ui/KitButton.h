#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>

// A custom-drawn button: a caption in its own font and colour over one picture per state
// (normal, mouse over, pressed; optionally disabled). Without pictures it draws a flat
// rounded face in the highlight colour. Disabled, it ignores clicks and keys. Reached by
// the keyboard, it shows a focus frame; Return, Enter and Space press it, as they press a
// standard dialog's buttons.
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
    // What a button without a caption does, for screen readers and as its tool tip ("关闭");
    // the description says more where the picture alone tells it. A captioned button is
    // named by its caption; one without a caption or purpose is named by its tool tip.
    void setPurpose(const QString& name, const QString& description = QString());
    // A two-state item (navigation entries): drawn with the pressed picture while selected.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // An icon drawn above the caption (navigation items); null for none.
    void setIconPicture(const QPixmap& icon);

    // Every picture it may draw (the faces and the icon; null ones left out).
    QList<QPixmap> pictures() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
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
    bool m_namedByToolTip = false;
};

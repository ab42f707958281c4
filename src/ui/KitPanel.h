#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A custom-drawn panel: a picture, or a vertical blend of two colours, with an alpha.
class KitPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KitPanel(QWidget* parent = nullptr);

    void setColours(const QColor& top, const QColor& bottom);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    void setBorder(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_top = Qt::white;
    QColor m_bottom = Qt::white;
    QColor m_border;
    QPixmap m_picture;
};

#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class KitButton;

// A small top-level window that draws its own frame: no system caption, a thin border,
// a close picture, and it follows the mouse while the left button is held on its
// background. Destroyed when closed.
class FramedWindow : public QWidget
{
    Q_OBJECT
public:
    FramedWindow(QWidget* owner, QSize size, const QString& title);

    // The close picture at the top right; light for a coloured header.
    KitButton* addCloseButton(bool light);
    void setBorderColour(const QColor& colour) { m_border = colour; }
    void setBackgroundColour(const QColor& colour) { m_background = colour; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_border{208, 208, 208};
    QColor m_background{Qt::white};
    QPoint m_grip;
    bool m_dragging = false;
};

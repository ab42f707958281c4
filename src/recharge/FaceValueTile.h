#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// A framed 96 × 36 box with its caption: a left press on the box or on its caption
// chooses it. Unselected it has a 1-pixel silver border, selected a 2-pixel red one;
// the fill is white. The tile carries the value a choice stores. Reached with Tab, it
// shows a dashed focus frame, and Space or Enter chooses it.
class FaceValueTile : public QFrame
{
    Q_OBJECT
    // A screen reader sees one radio button of the page's face values, checked when chosen.
    Q_PROPERTY(bool checked READ isSelected)
public:
    static constexpr QSize TileSize{96, 36};

    FaceValueTile(const QString& caption, const QString& value, QWidget* parent = nullptr);

    QString caption() const;
    const QString& value() const { return m_value; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

Q_SIGNALS:
    void chosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption;
    QString m_value;
    bool m_selected = false;
};

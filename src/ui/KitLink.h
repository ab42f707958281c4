#pragma once

#include "ui/KitLabel.h"

// A label that acts as a link: hand cursor, and clicked() on a left-button release. Given
// Qt::TabFocus by its form, the keyboard reaches it (a click never focuses it), Enter or
// Space follows it and it shows the focus frame. Screen readers see a link named by its
// text, with a press action.
class KitLink : public KitLabel
{
    Q_OBJECT
public:
    KitLink(const QString& text, const QFont& font, const QColor& colour,
            QWidget* parent = nullptr);

    // Follows the link, as a click does (nothing while disabled).
    void activate();

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

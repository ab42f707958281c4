#pragma once

#include "ui/KitLabel.h"

// A label that acts as a link: hand cursor, and clicked() on a left-button release.
class KitLink : public KitLabel
{
    Q_OBJECT
public:
    KitLink(const QString& text, const QFont& font, const QColor& colour,
            QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

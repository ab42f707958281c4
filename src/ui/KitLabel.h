#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A transparent label with its own font and colour; the colour may carry an alpha.
class KitLabel : public QLabel
{
    Q_OBJECT
public:
    KitLabel(const QString& text, const QFont& font, const QColor& colour,
             QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

private:
    QColor m_colour;
};

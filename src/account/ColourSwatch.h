#pragma once

#include <QPushButton>
#include <QtGlobal>

// A colour picker: a swatch button showing its colour; a click opens the colour dialog,
// and a colour chosen there is taken with pick().
class ColourSwatch : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    quint32 colorRef() const { return m_colorRef; }
    // Sets the colour from code, without announcing it.
    void setColorRef(quint32 colorRef);
    // The user chose a colour: shows it and announces it.
    void pick(quint32 colorRef);

Q_SIGNALS:
    void picked(quint32 colorRef);

private:
    void chooseColour();

    quint32 m_colorRef = 0;
};

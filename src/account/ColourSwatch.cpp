#include "account/ColourSwatch.h"

#include "ui/Colours.h"

#include <QColorDialog>
#include <QPointer>

ColourSwatch::ColourSwatch(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(64, 24);
    setColorRef(0);
    connect(this, &QPushButton::clicked, this, &ColourSwatch::chooseColour);
}

void ColourSwatch::setColorRef(quint32 colorRef)
{
    // Kept as given, bits above the colour included, so a colour the user leaves alone is
    // saved back exactly as it was read; the swatch shows the low 24 bits.
    m_colorRef = colorRef;
    const QColor colour = Colours::fromColorRef(colorRef);
    setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; border: 1px solid #b8c0cc; border-radius: 3px; }"
            "QPushButton:hover { border: 1px solid #0088ff; }")
            .arg(colour.name()));
    setToolTip(colour.name());
}

void ColourSwatch::pick(quint32 colorRef)
{
    // A colour the user chose is a plain 24-bit colour.
    setColorRef(colorRef & 0xFFFFFF);
    Q_EMIT picked(m_colorRef);
}

void ColourSwatch::chooseColour()
{
    QPointer<ColourSwatch> self(this);
    const QColor chosen = QColorDialog::getColor(Colours::fromColorRef(m_colorRef), window(),
                                                 QStringLiteral("选择颜色"));
    if (self && chosen.isValid())
        pick(Colours::toColorRef(chosen));
}

/*
 * A button painted in its colour. A click opens a colour dialog, and a chosen colour is stored
 * masked to 24 bits and announced through picked.
 */
#include "shell/ColourSwatch.h"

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
    // The top byte is dropped, so 0xFF123456 is kept as 0x123456, while the shown colour is built
    // from the unmasked value.
    m_colorRef = colorRef & 0xFFFFFF;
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
    setColorRef(colorRef);
    Q_EMIT picked(m_colorRef);
}

void ColourSwatch::chooseColour()
{
    // The modal dialog may outlive the swatch, so the guard checks it still exists before picking.
    QPointer<ColourSwatch> self(this);
    const QColor chosen = QColorDialog::getColor(Colours::fromColorRef(m_colorRef), window(),
                                                 QStringLiteral("选择颜色"));
    if (self && chosen.isValid())
        pick(Colours::toColorRef(chosen));
}

#pragma once

#include <QColor>

// The colours the views share.
class Colours
{
public:
    static QColor highlight() { return QColor(0, 136, 255); }     // selected entries, links
    static QColor caption() { return QColor(96, 96, 96); }        // ordinary captions
    static QColor placeholder() { return QColor(192, 192, 192); } // silver
    static QColor disabledFill() { return QColor(236, 236, 236); }
    static QColor focusFrame() { return QColor(255, 168, 255); }
    static QColor orange() { return QColor(255, 128, 0); }
    static QColor red() { return QColor(189, 0, 0); }
    // A Windows COLORREF (0x00BBGGRR) as a colour, and back.
    static QColor fromColorRef(quint32 value)
    {
        return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
    }
    static quint32 toColorRef(const QColor& colour)
    {
        return quint32(colour.red()) | (quint32(colour.green()) << 8) |
               (quint32(colour.blue()) << 16);
    }
};

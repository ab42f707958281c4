#pragma once

#include <QByteArray>
#include <QString>

// The service speaks code page 936 (GBK) on the wire. Conversions live here so the rest
// of the program can hold ordinary QStrings.
class GbkText
{
public:
    static QByteArray encode(const QString& text);
    // Decodes up to (not including) the first NUL byte.
    static QString decode(const QByteArray& bytes);
    // Length rules count GBK bytes: a Chinese character counts two.
    static qsizetype byteLength(const QString& text);
};

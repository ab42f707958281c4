#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Helpers shared by the fuzz targets.
namespace FuzzInput {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits the input at NUL bytes into up to `count` parts (missing parts are empty).
inline QList<QByteArray> parts(const uint8_t* data, size_t size, int count)
{
    QList<QByteArray> out = bytes(data, size).split('\0');
    while (out.size() < count)
        out.append(QByteArray());
    return out.mid(0, count);
}

// A property every input must keep; aborts (a finding) when it does not.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool showsNonFinite(const QString& text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace FuzzInput

/*
 * Maps a number's first three digits to a carrier through a table built once.
 */
#include "batch/core/MobileCarrier.h"

#include <QHash>

QString MobileCarrier::ofNumber(const QString& number)
{
    // Built on the first call only; a range not listed has no entry, so value() returns an empty
    // string.
    static const QHash<int, QString> byRange = [] {
        QHash<int, QString> map;
        const auto add = [&map](const QString& carrier, std::initializer_list<int> ranges) {
            for (int range : ranges)
                map.insert(range, carrier);
        };
        add(QStringLiteral("移动"), {134, 135, 136, 137, 138, 139, 147, 148, 150, 151, 152, 157,
                                     158, 159, 172, 178, 182, 183, 184, 187, 188, 195, 197, 198});
        add(QStringLiteral("联通"),
            {130, 131, 132, 145, 146, 155, 156, 166, 167, 171, 175, 176, 185, 186, 196});
        add(QStringLiteral("电信"),
            {133, 149, 153, 162, 173, 174, 177, 180, 181, 189, 190, 191, 193, 199});
        return map;
    }();
    if (number.size() < 3)
        return QString();
    bool ok = false;
    // A number written "+86…" parses as 86, which has no entry, so it gets an empty carrier.
    const int range = number.left(3).toInt(&ok);
    return ok ? byRange.value(range) : QString();
}

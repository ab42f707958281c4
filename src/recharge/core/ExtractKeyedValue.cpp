#include "recharge/core/ExtractKeyedValue.h"

// Cuts out the text between the first key and the next separator. For example "a,\"Bob\",0 x" with
// key ",\"" and separator "\",0" gives "Bob".
QString extractKeyedValue(const QString& text, const QString& key, const QString& separator)
{
    const qsizetype keyAt = text.indexOf(key, 0, Qt::CaseSensitive);
    if (key.isEmpty() || keyAt < 0)
        return QString();
    const qsizetype start = keyAt + key.size();
    const qsizetype end = text.indexOf(separator, start, Qt::CaseSensitive);
    if (separator.isEmpty() || end < 0)
        return QString();
    return text.mid(start, end - start);
}

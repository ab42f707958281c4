#pragma once

#include <QString>
#include <QStringList>

// The body of every service request: "zb_", then each field preceded by "#<>#", then
// "#<>#" and the digest of what came before.
class RequestFrame
{
public:
    static QString tag() { return QStringLiteral("zb_"); }
    static QString separator() { return QStringLiteral("#<>#"); }

    // Tag and fields, each field preceded by a separator; no digest.
    static QString withoutDigest(const QStringList& fields);
    // The complete body as posted.
    static QString build(const QStringList& fields);
    // A field holding the separator would change the field count the service sees.
    static bool fieldsAreSafe(const QStringList& fields);
};

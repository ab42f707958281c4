#include "protocol/RequestFrame.h"

#include "protocol/RequestDigest.h"

QString RequestFrame::withoutDigest(const QStringList& fields)
{
    QString body = tag();
    for (const QString& field : fields) {
        body += separator();
        body += field;
    }
    return body;
}

QString RequestFrame::build(const QStringList& fields)
{
    const QString body = withoutDigest(fields);
    return body + separator() + RequestDigest::compute(body);
}

bool RequestFrame::fieldsAreSafe(const QStringList& fields)
{
    for (const QString& field : fields) {
        if (field.contains(separator()))
            return false;
    }
    return true;
}

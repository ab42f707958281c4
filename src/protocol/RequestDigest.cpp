#include "protocol/RequestDigest.h"

#include "protocol/RequestFrame.h"

#include <QCryptographicHash>

QString RequestDigest::compute(const QString& frameWithoutDigest)
{
    QString joined = frameWithoutDigest;
    joined.remove(RequestFrame::separator());
    const QByteArray hash = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(hash.toHex());
}

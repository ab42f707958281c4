#include "protocol/RequestDigest.h"

#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

#include <QCryptographicHash>
#include <QStringDecoder>

QString RequestDigest::compute(const QString& frameWithoutDigest)
{
    QString joined = frameWithoutDigest;
    joined.remove(RequestFrame::separator());
    // The digest covers the text as it travels: a character that code page 936 cannot
    // hold is digested as the substitute the posted bytes carry, not as itself.
    QStringDecoder fromGbk("GBK");
    const QString asPosted = fromGbk.isValid() ? fromGbk.decode(GbkText::encode(joined)) : joined;
    const QByteArray hash = QCryptographicHash::hash(asPosted.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(hash.toHex());
}

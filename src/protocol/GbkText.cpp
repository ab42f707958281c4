/*
 * Converts between QString and GBK bytes through Qt's string codecs, falling back to Latin-1 when
 * no GBK codec is available; byte lengths are counted on the encoded form.
 */
#include "protocol/GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray GbkText::encode(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString GbkText::decode(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray visible = nul < 0 ? bytes : bytes.left(nul);
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(visible);
    return decoder.decode(visible);
}

qsizetype GbkText::byteLength(const QString& text)
{
    return encode(text).size();
}

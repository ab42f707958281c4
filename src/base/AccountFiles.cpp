/*
 * Builds an account's file path from the SHA-256 of the account name's UTF-8 bytes, keeping only
 * the first 32 hex digits (16 bytes) as the file name.
 */
#include "base/AccountFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

QString AccountFiles::fileOf(const QString& folder, const QString& account, const QString& suffix)
{
    const QByteArray key =
        QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(folder + QLatin1Char('/') + QString::fromLatin1(key) + suffix);
}

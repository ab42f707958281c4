/*
 * Creates and checks password records in the format described in PasswordHash.h. make draws a
 * 16-byte salt from the system generator and derives a 32-byte key. verify parses the record,
 * rejects malformed parts and compares a fresh derivation with the stored key.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, KeyBytes);
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is XORed and ORed into diff, so the comparison takes the same time wherever the
    // first difference is.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString PasswordHash::make(const QString& password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (qsizetype i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<char>(random->bounded(256));
    const QByteArray key = derive(password, salt, Iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool PasswordHash::verify(const QString& password, const QString& record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Caps the iteration count read from a record, so a stored record cannot force an unbounded
    // derivation.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // Rejects a record whose salt decodes to nothing or whose key is not exactly 32 bytes long.
    if (salt.isEmpty() || expected.size() != KeyBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), expected);
}

/*
 * Creates and checks salted PBKDF2-HMAC-SHA256 password records through OpenSSL. make draws a
 * 16-byte salt, derives a 32-byte key and writes both as hex after the iteration count; verify
 * parses that text back, derives again with the stored salt and count, and compares keys. Each
 * derivation goes through derive, which bumps process-wide atomic counters, one of them only on
 * the QCoreApplication thread.
 */
#include "stores/PasswordHash.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

std::atomic<quint64> g_derivations{0};
std::atomic<quint64> g_mainThreadDerivations{0};

// False before a QCoreApplication exists, so early derivations count only in the total.
bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    ++g_derivations;
    if (onMainThread())
        ++g_mainThreadDerivations;
    const QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), KeyBytes,
                                     reinterpret_cast<unsigned char*>(key.data()));
    // An OpenSSL failure yields an empty array, which verify rejects by its size check.
    return ok == 1 ? key : QByteArray();
}

QByteArray randomSalt()
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& byte : salt)
        byte = static_cast<char>(random->bounded(256));
    return salt;
}

} // namespace

QString PasswordHash::make(const QString& password)
{
    const QByteArray salt = randomSalt();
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
    // Counts outside 1 to 10,000,000 are refused before any derivation runs.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != KeyBytes)
        return false;
    const QByteArray key = derive(password, salt, iterations);
    // CRYPTO_memcmp compares all 32 bytes in a time that does not depend on where they differ.
    return key.size() == KeyBytes &&
           CRYPTO_memcmp(key.constData(), expected.constData(), KeyBytes) == 0;
}

const QString& PasswordHash::dummyRecord()
{
    // A random password nobody knows, hashed once per process.
    static const QString record = make(QString::fromLatin1(randomSalt().toHex()));
    return record;
}

quint64 PasswordHash::derivations()
{
    return g_derivations.load();
}

quint64 PasswordHash::derivationsOnMainThread()
{
    return g_mainThreadDerivations;
}

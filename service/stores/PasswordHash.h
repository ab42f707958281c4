#pragma once

#include <QString>

// Salted PBKDF2-HMAC-SHA256 password records: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
// The key is derived with OpenSSL; every function is safe to call from any thread.
class PasswordHash
{
public:
    static constexpr int Iterations = 20000;

    static QString make(const QString& password);
    static bool verify(const QString& password, const QString& record);

    // A well-formed record for no account: checking a password against it costs what a real
    // check costs, so unknown names take as long as known ones.
    static const QString& dummyRecord();

    // How many keys have been derived since start-up (make and verify alike).
    static quint64 derivations();
    // How many of those were derived on the application's main thread, where the service's
    // event loop runs.
    static quint64 derivationsOnMainThread();
};

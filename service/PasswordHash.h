#pragma once

#include <QString>

// Salted PBKDF2-HMAC-SHA256 password records: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
class PasswordHash
{
public:
    static constexpr int Iterations = 20000;

    static QString make(const QString& password);
    static bool verify(const QString& password, const QString& record);
};

#pragma once

#include <QString>

// MD5 over the UTF-8 form of the frame with every field separator removed, written as
// 32 lower-case hexadecimal characters.
class RequestDigest
{
public:
    static QString compute(const QString& frameWithoutDigest);
};

#pragma once

#include <QString>

// Codes and passwords drawn from the system's random source.
class RandomText
{
public:
    // `length` characters, each drawn from `alphabet`.
    static QString draw(const QString& alphabet, int length);
};

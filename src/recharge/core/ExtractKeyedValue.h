#pragma once

#include <QString>

// The text after the first occurrence of key up to the next occurrence of separator after
// it; empty when the key does not occur or no separator follows it. Case-sensitive.
QString extractKeyedValue(const QString& text, const QString& key, const QString& separator);

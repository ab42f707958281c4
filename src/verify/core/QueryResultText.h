#pragma once

#include <QString>

// The result box texts of the three-element checks: a lone "\r\n", then one block per
// line, each ended by "\r\n\r\n", the verdict last with no line break.
class QueryResultText
{
public:
    static QString phone(const QString& name, const QString& idNumber, const QString& phoneNumber,
                         const QString& verdict);
    static QString bankCard(const QString& holder, const QString& cardNumber,
                            const QString& idNumber, const QString& verdict);
};

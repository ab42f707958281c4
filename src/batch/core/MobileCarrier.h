#pragma once

#include <QString>

// The carrier of a mainland mobile number from its first three digits, the way the number
// ranges were handed out: "移动", "联通" or "电信"; empty for a range none of them was given.
// A batch prices and orders mobile data by it without asking the outside number service once
// per row. A number moved to another carrier keeps its range, so the service may still
// refuse a data order priced this way; the row then shows the service's answer.
class MobileCarrier
{
public:
    static QString ofNumber(const QString& number);
};

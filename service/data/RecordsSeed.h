#pragma once

#include <QString>

class DemoDatabase;

// Records written at first start, relative to the day of seeding: demo2 gets records of
// every type the other tables do not seed within the last thirty days (sign-ins come from
// the membership history) (demo3 an upgrade), and the account demo10k
// 10,000 recharge orders spread over the last thirty days for the performance check.
class RecordsSeed
{
public:
    static QString bulkAccount() { return QStringLiteral("demo10k"); }
    static constexpr int BulkOrders = 10000;

    static bool fill(DemoDatabase& database);
};

#pragma once

#include "stores/StoreResult.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class DemoDatabase;

// The record of every paid verification query, kept in the demo database beside the
// accounts (table verify_queries), and the charge of a query that found a result.
class VerifyLedger
{
public:
    using Result = StoreResult;

    struct Entry
    {
        QString id; // order number, yyyyMMdd + 8 digits, like every other order
        QString account;
        QString recordType; // 身份证效验, 手机号效验, 银行卡效验, 企业工商查询
        QString info1;      // name, or the enterprise name / licence number
        QString info2;      // ID number
        QString info3;      // phone or card number
        qint64 charge = 0;  // cents
        QString state;      // "成功" (charged) or "未扣费"
        QString queriedAt;
        QString result; // the verdict; "结果不保存" for an enterprise lookup
    };

    explicit VerifyLedger(DemoDatabase* database);

    // Stores the entry; with a charge, takes it from the account's credit points in the
    // same transaction (refused when they do not cover it). Fills id, state and time;
    // *creditAfter gets the account's credit points as they now stand.
    Result record(Entry& entry, qint64* creditAfter = nullptr);

    // The account's queries, newest first.
    QList<Entry> entries(const QString& account) const;

private:
    DemoDatabase* m_database;
};

#pragma once

#include "protocol/ServiceExchange.h"

#include <QList>
#include <QString>
#include <QStringList>

// chaxun.php: account, login password, kind, preset, start, end, order number.
struct RecordsQueryOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        NoRecords,      // exactly "没有找到记录"
        Found,          // contains "查找完成": header, record lines, trailer
        Other           // any other text: the service's message
    };
    Kind kind = Kind::NetworkFailure;
    // Found: the reply's first line and its record lines (without header and trailer).
    QString header;
    QStringList lines;
};

// The rows a records reply fills: the layout (a kind) and one row per record line of a
// known type, in reply order.
struct RecordTable
{
    QString layout;
    QList<QStringList> rows;
};

class RecordsQueryExchange : public ServiceExchange<RecordsQueryExchange, RecordsQueryOutcome>
{
public:
    static QString script() { return QStringLiteral("chaxun.php"); }

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& kind, const QString& preset,
                                     const QString& start, const QString& end,
                                     const QString& orderNumber);
    static RecordsQueryOutcome judge(const ServiceReply& reply);

    // The rows of a found reply. For an order-number lookup the layout follows the header
    // line (the record's type); otherwise it is the kind asked for.
    static RecordTable table(const RecordsQueryOutcome& outcome, const QString& kind);
};

#pragma once

#include "protocol/ServiceOutcome.h"

#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;

// What the mobile-number information service said about a number.
struct CarrierInfo
{
    bool known = false; // false: "号码有误"
    QString region;     // field 2, shown as it comes
    QString carrier;    // field 3, the carrier's name

    // The carrier line under the number field, "北京 移动运营商".
    QString line() const;
};

struct CarrierOutcome : PageOutcome
{
    CarrierInfo info; // not known unless the page answered
};

// The carrier of a mobile number, from the outside mobile-number information service:
// a plain GET of origin + "/mobinfo.do?mobilenum=" + number, not framed, no session data.
// The answer is "暂时不支持此类号码" or three fields separated by "|".
class CarrierLookup
{
public:
    // The number as it is looked up: every blank removed.
    static QString lookupNumber(const QString& fieldText);
    // The number is percent-encoded (digits travel unchanged).
    static QString queryUrl(const QString& origin, const QString& number);
    static CarrierInfo parse(const QString& reply);
    static CarrierOutcome judge(const ServiceReply& reply);
    // Under the logged-in account: an answer after a login or logout comes back stale.
    static QCoro::Task<CarrierOutcome> run(ServiceClient& client, QString origin, QString number);
};

#pragma once

#include "protocol/ServiceOutcome.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;

// What the ID-number information page says about a number.
struct IdBasicInfo
{
    int matches = 0; // value cells found; the page is usable with exactly three
    QString gender;
    QString birthDate;    // "1990年01月02": the final character of the page's value dropped
    QString issuingPlace; // empty when the page has no issuing-place marker

    bool found() const { return matches == 3; }
};

struct IdInfoOutcome : PageOutcome
{
    IdBasicInfo info; // nothing found unless the page answered
};

// The free lookup of the basic data an ID number encodes, scraped from the outside ID-number
// information page: a plain GET of origin + "/idsearch/index.asp?action=idcard&userid=" +
// the number + "&B1=%B2%E9+%D1%AF". The page is GBK HTML and is searched as GBK bytes.
class IdInfoLookup
{
public:
    // The number is percent-encoded as GBK bytes (digits and X travel unchanged).
    static QString queryUrl(const QString& origin, const QString& idNumber);
    // An ID number is looked up only when it is 15 or 18 GBK bytes long.
    static bool hasLookupLength(const QString& idNumber);
    static IdBasicInfo scrape(const QByteArray& page);
    static IdInfoOutcome judge(const ServiceReply& reply);
    // Under the logged-in account: an answer after a login or logout comes back stale.
    static QCoro::Task<IdInfoOutcome> run(ServiceClient& client, QString origin, QString idNumber);
};

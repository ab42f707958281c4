#pragma once

#include "protocol/ServiceOutcome.h"

#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;

struct NicknameOutcome : PageOutcome
{
    QString nickname; // empty when the page holds none
};

// The nickname of a QQ account, from the outside QQ portrait service: a plain GET of
// origin + "/fcg-bin/cgi_get_portrait.fcg?uins=" + QQ number, not framed, no session data.
// The nickname stands between the first ",\"" and the next "\",0" after it.
class NicknameLookup
{
public:
    // The QQ number is percent-encoded (digits travel unchanged).
    static QString queryUrl(const QString& origin, const QString& qqNumber);
    // Empty when the reply holds no nickname.
    static QString parse(const QString& reply);
    static NicknameOutcome judge(const ServiceReply& reply);
    // Under the logged-in account: an answer after a login or logout comes back stale.
    static QCoro::Task<NicknameOutcome> run(ServiceClient& client, QString origin,
                                            QString qqNumber);
};

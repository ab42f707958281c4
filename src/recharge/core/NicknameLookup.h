#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class HttpTransport;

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
    static QCoro::Task<QString> run(HttpTransport& transport, QString origin, QString qqNumber);
};

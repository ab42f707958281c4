#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QString>

// Loopback stand-ins for the two outside services the client asks with plain GETs:
// the mobile-number information service ("/mobinfo.do?mobilenum=N") and the QQ portrait
// service ("/fcg-bin/cgi_get_portrait.fcg?uins=N"). Answers are deterministic.
class OutsideStandIns
{
public:
    HttpResponse handle(const HttpRequest& request) const;

    // "<first 7 digits>|<province> <city>|<carrier>" or "暂时不支持此类号码".
    static QString mobileInfo(const QString& number);
    // portraitCallBack({...}) with the nickname where the client looks for it, or
    // portraitCallBack({}) for a number that is not a QQ number.
    static QString portrait(const QString& uins);
    static QString nickname(const QString& uins);
    static QString carrierOf(const QString& number);
};

#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The outside port's one router. Its own stand-ins for the outside services the client asks
// with plain GETs: the mobile-number information service ("/mobinfo.do?mobilenum=N"), the QQ
// portrait service ("/fcg-bin/cgi_get_portrait.fcg?uins=N"), the ID-number page and the web
// tool pages (VerifyOutsidePages); before them the pages other parts of the service add.
// Answers are deterministic.
class OutsideStandIns
{
public:
    // Pages of another part of the service on this port (the payment page, the SMS inbox):
    // the answer for the paths it owns, with whatever methods it takes; nothing for others.
    using Pages = std::function<std::optional<HttpResponse>(const HttpRequest& request)>;

    // Tried in the order added, before the stand-ins.
    void addPages(Pages pages) { m_pages << std::move(pages); }
    HttpResponse handle(const HttpRequest& request) const;

    // "<first 7 digits>|<province> <city>|<carrier>" or "暂时不支持此类号码".
    static QString mobileInfo(const QString& number);
    // portraitCallBack({...}) with the nickname where the client looks for it, or
    // portraitCallBack({}) for a number that is not a QQ number.
    static QString portrait(const QString& uins);
    static QString nickname(const QString& uins);
    static QString carrierOf(const QString& number);

private:
    QList<Pages> m_pages;
};

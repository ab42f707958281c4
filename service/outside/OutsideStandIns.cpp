#include "outside/OutsideStandIns.h"

#include "http/RequestLog.h"
#include "outside/VerifyOutsidePages.h"

#include <QHash>
#include <QStringList>

namespace {

bool allDigits(const QString& text)
{
    // An empty string does not count as all digits.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString OutsideStandIns::carrierOf(const QString& number)
{
    // The prefix table is built once, on the first call, and shared by every call after that.
    static const QHash<QString, QString> byPrefix = [] {
        QHash<QString, QString> map;
        const auto add = [&map](const char* carrier, std::initializer_list<int> prefixes) {
            for (int prefix : prefixes)
                map.insert(QString::number(prefix), QString::fromUtf8(carrier));
        };
        add("移动", {134, 135, 136, 137, 138, 139, 147, 150, 151, 152, 157, 158,
                     159, 172, 178, 182, 183, 184, 187, 188, 195, 197, 198});
        add("联通", {130, 131, 132, 145, 155, 156, 166, 171, 175, 176, 185, 186, 196});
        add("电信", {133, 149, 153, 173, 174, 177, 180, 181, 189, 190, 191, 193, 199});
        return map;
    }();
    // Looks up the first three digits, so "13812345678" gives the carrier listed for 138.
    const QString found = byPrefix.value(number.left(3));
    if (!found.isEmpty())
        return found;
    static const QStringList fallback = {QStringLiteral("移动"), QStringLiteral("联通"),
                                         QStringLiteral("电信")};
    // A prefix that is not listed picks a carrier by its third digit mod 3. For example, "140…"
    // picks the first entry and "141…" the second. mobileInfo has already checked 11 digits, so
    // index 2 is present.
    return fallback.at(number.at(2).digitValue() % 3);
}

QString OutsideStandIns::mobileInfo(const QString& number)
{
    static const QStringList prefixes = {QStringLiteral("13"), QStringLiteral("14"),
                                         QStringLiteral("15"), QStringLiteral("17"),
                                         QStringLiteral("18"), QStringLiteral("19")};
    // Anything other than 11 digits starting with 13, 14, 15, 17, 18 or 19 gets the unsupported
    // text.
    if (number.size() != 11 || !allDigits(number) || !prefixes.contains(number.left(2)))
        return QStringLiteral("暂时不支持此类号码");
    static const QStringList regions = {QStringLiteral("北京 北京"), QStringLiteral("上海 上海"),
                                        QStringLiteral("广东 广州"), QStringLiteral("广东 深圳"),
                                        QStringLiteral("浙江 杭州"), QStringLiteral("江苏 南京"),
                                        QStringLiteral("四川 成都"), QStringLiteral("湖北 武汉"),
                                        QStringLiteral("陕西 西安"), QStringLiteral("山东 济南")};
    // The region comes from digits 4 to 7: "13812345678" gives 1234 % 10 = 4, so the fifth region
    // is used.
    const QString region = regions.at(number.mid(3, 4).toInt() % regions.size());
    // The answer is "<first seven digits>|<region>|<carrier>", for example
    // "1381234|<region>|<carrier>".
    return number.left(7) + QLatin1Char('|') + region + QLatin1Char('|') + carrierOf(number);
}

QString OutsideStandIns::nickname(const QString& uins)
{
    static const QHash<QString, QString> known = {
        {QStringLiteral("10000"), QStringLiteral("企鹅小助手")},
        {QStringLiteral("10001"), QStringLiteral("阳光少年")},
        {QStringLiteral("123456"), QStringLiteral("海边的风")},
        {QStringLiteral("88888888"), QStringLiteral("星空漫步者")},
        {QStringLiteral("1234567890"), QStringLiteral("蓝色多瑙河")}};
    // Accepts only 5 to 11 digits with no leading zero; anything else gives an empty nickname.
    if (uins.size() < 5 || uins.size() > 11 || !allDigits(uins) ||
        uins.startsWith(QLatin1Char('0')))
        return {};
    // Numbers not in the table get a generated nickname made of a fixed prefix and the number.
    return known.value(uins, QStringLiteral("QQ用户") + uins);
}

QString OutsideStandIns::portrait(const QString& uins)
{
    const QString nick = nickname(uins);
    // An unknown number gets an empty callback object, which holds no nickname to extract.
    if (nick.isEmpty())
        return QStringLiteral("portraitCallBack({})");
    // The client takes the text between the first ,\" and the next \",0 after it: the
    // picture address is preceded by [ and followed by \",0, so the first ,\" is the one
    // in front of the nickname.
    return QStringLiteral("portraitCallBack({\"%1\":[\"http://127.0.0.1/qlogo/"
                          "%1.png\",0,0,0,0,0,0,\"%2\",0]})")
        .arg(uins, nick);
}

HttpResponse OutsideStandIns::handle(const HttpRequest& request) const
{
    // The registered handlers are tried before the method check, so they may accept methods other
    // than GET and HEAD.
    for (const Pages& pages : m_pages) {
        if (auto page = pages(request))
            return *page;
    }
    if (request.method != "GET" && request.method != "HEAD") {
        RequestLog::write(QStringLiteral("outside"), request.path, {}, QStringLiteral("405"));
        return HttpResponse::gbkText(QStringLiteral("只接受GET请求"), 405);
    }
    if (request.path == QLatin1String("/mobinfo.do")) {
        const QString number = request.queryValue(QStringLiteral("mobilenum"));
        const QString answer = mobileInfo(number);
        // The logged outcome is field 2 onward of the answer, which is the carrier. An answer
        // without '|' is the unsupported text.
        RequestLog::write(QStringLiteral("outside"), QStringLiteral("mobinfo.do ") + number, {},
                          answer.contains(QLatin1Char('|')) ? answer.section(QLatin1Char('|'), 2)
                                                            : QStringLiteral("unsupported"));
        return HttpResponse::gbkText(answer);
    }
    if (request.path == QLatin1String("/fcg-bin/cgi_get_portrait.fcg")) {
        const QString uins = request.queryValue(QStringLiteral("uins"));
        const QString answer = portrait(uins);
        // nickname is computed a second time here only to choose the logged outcome.
        RequestLog::write(
            QStringLiteral("outside"), QStringLiteral("cgi_get_portrait.fcg ") + uins, {},
            nickname(uins).isEmpty() ? QStringLiteral("unknown") : QStringLiteral("found"));
        return HttpResponse::gbkText(answer);
    }
    // Only requests none of the paths above matched reach the verification pages.
    if (auto page = VerifyOutsidePages::handle(request))
        return *page;
    RequestLog::write(QStringLiteral("outside"), request.path, {}, QStringLiteral("404"));
    return HttpResponse::gbkText(QStringLiteral("页面不存在"), 404);
}

/*
 * Holds the tool catalogue as a lazily built, function-local static list and answers lookups on it
 * by display text or by slug. find and findBySlug scan items() in order and return pointers into
 * that const static list, so those pointers stay valid for the program's life. pageAddress and
 * startPageAddress build a page address from an origin through find, and isToolPage checks an
 * incoming URL against the origin and the slug table.
 */
#include "verify/core/ToolPageTable.h"

#include <QUrl>

const QList<ToolPageTable::Tool>& ToolPageTable::items()
{
    // Built once, on the first call, by the immediately invoked lambda; the language makes
    // initialising a local static thread-safe.
    static const QList<Tool> list = [] {
        const char* const table[][2] = {
            {"二维码生成器", "qrcode"},
            {"银行卡号查询", "bank-card"},
            {"手机号码查询", "mobile-number"},
            {"IP地址定位", "ip-location"},
            {"身份证查询", "id-number"},
            {"快递查询", "express"},
            {"电费查询", "electricity"},
            {"油费查询", "fuel-price"},
            {"车牌号查询", "licence-plate"},
            {"车辆违章查询", "traffic-violation"},
            {"车辆限行查询", "driving-restriction"},
            {"实时路况查询", "road-conditions"},
            {"列车查询", "train-schedule"},
            {"火车票订购", "train-tickets"},
            {"大学查询", "universities"},
            {"常用电话", "phone-book"},
            {"网速测试查询", "speed-test"},
            {"机场编码查询", "airport-codes"},
            {"中国电子地图查询", "china-map"},
            {"QQ在线/隐身查询", "qq-online"},
            {"在线翻译", "translate"},
            {"科学计算器", "calculator"},
            {"万能编解码", "codec"},
            {"时间换算", "time-units"},
            {"英文名直译", "english-names"},
            {"国际天气查询", "world-weather"},
            {"国内天气查询", "weather"},
            {"温度换算器", "temperature"},
            {"中华字典库", "dictionary"},
            {"中华成语库", "idioms"},
            {"世界时差查询", "world-clock"},
            {"汇率查询", "exchange-rates"},
            {"股票查询", "stocks"},
            {"个税计算", "income-tax"},
            {"台湾邮编查询", "taiwan-postcodes"},
            {"国内邮编查询", "postcodes"},
            {"人民币存款利率查询", "deposit-rates"},
            {"世界地区查询", "world-regions"},
            {"国内长途区号", "area-codes"},
            {"日期差查询", "date-difference"},
            {"亲属关系计算", "kinship"},
            {"数字大写转换", "rmb-uppercase"},
            {"域名证书生成", "domain-certificate"},
            {"网站速度测试", "site-speed"},
            {"MD5加解密", "md5"},
            {"时间戳转换", "timestamp"},
            {"密码强度检测", "password-strength"},
            {"密码生成器", "password-generator"},
            {"笔画数查询", "strokes"},
            {"身高计算器", "height"},
            {"民间偏方大全", "folk-remedies"},
            {"中草药名方大全", "herbal-formulas"},
            {"中草药大全", "herbs"},
            {"中草药验方", "herbal-prescriptions"},
            {"中医名词词典", "tcm-terms"},
            {"中华草本", "materia-medica"},
            {"等待添加", ""},
        };
        QList<Tool> tools;
        for (const auto& row : table)
            tools.append({QString::fromUtf8(row[0]), QString::fromLatin1(row[1])});
        return tools;
    }();
    return list;
}

const ToolPageTable::Tool* ToolPageTable::find(const QString& name)
{
    for (const Tool& tool : items()) {
        // The first row with a matching name decides. The placeholder matches by name but has an
        // empty slug, so it yields nullptr just like an unknown name.
        if (tool.name == name)
            return tool.slug.isEmpty() ? nullptr : &tool;
    }
    return nullptr;
}

const ToolPageTable::Tool* ToolPageTable::findBySlug(const QString& slug)
{
    // Without this guard an empty slug would match the placeholder's row.
    if (slug.isEmpty())
        return nullptr;
    for (const Tool& tool : items()) {
        if (tool.slug == slug)
            return &tool;
    }
    return nullptr;
}

QString ToolPageTable::pageAddress(const QString& origin, const QString& name)
{
    const Tool* tool = find(name);
    if (!tool)
        return {};
    QString base = origin;
    // Strips every trailing slash, so an origin ending in one or several '/' still yields exactly
    // one '/' before "tools".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/tools/") + tool->slug + QLatin1Char('/');
}

QString ToolPageTable::startPageAddress(const QString& origin)
{
    return pageAddress(origin, startToolName());
}

bool ToolPageTable::isToolPage(const QString& origin, const QUrl& address)
{
    // StrictMode makes a malformed origin invalid instead of repairing it, so it fails the check
    // below.
    const QUrl base(origin, QUrl::StrictMode);
    const QString scheme = base.scheme();
    if (!base.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        base.host().isEmpty())
        return false;
    // port() falls back to the scheme's default, so an explicit 443 on https equals an omitted
    // port on either side.
    if (!address.isValid() || address.scheme() != scheme || !address.userInfo().isEmpty() ||
        address.host() != base.host() ||
        address.port(scheme == QLatin1String("https") ? 443 : 80) !=
            base.port(scheme == QLatin1String("https") ? 443 : 80))
        return false;
    // "/tools/<slug>/" of a tool in the table, nothing after it but a query or fragment.
    const QString path = address.path(QUrl::FullyDecoded);
    static const QString prefix = QStringLiteral("/tools/");
    if (!path.startsWith(prefix) || !path.endsWith(QLatin1Char('/')))
        return false;
    // Takes what lies between the prefix and the final slash. A bare "/tools/" gives an empty
    // slug, which findBySlug rejects; a nested path leaves a '/' inside the slug and is refused.
    const QString slug = path.mid(prefix.size(), path.size() - prefix.size() - 1);
    return !slug.contains(QLatin1Char('/')) && findBySlug(slug);
}

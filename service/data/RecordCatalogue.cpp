/*
 * Serves the records query from one fixed table of six listing kinds and the record types each one
 * gathers. The kind and type lookups all walk that table in its written order. screened cleans a
 * free text before a record stores it, and rangeOf turns a date preset into a from/to pair plus an
 * error text. Nothing is kept beyond the table itself, and no call depends on another having run
 * first.
 */
#include "data/RecordCatalogue.h"

#include <QList>
#include <QPair>

namespace {

const QList<QPair<QString, QStringList>>& table()
{
    // Built once on first use. This row order is the order kinds() returns and allTypes()
    // concatenates, so the six recharge types come first among the thirteen types.
    static const QList<QPair<QString, QStringList>> kinds = {
        {QStringLiteral("缴费充值记录"),
         {QStringLiteral("手机充值"), QStringLiteral("流量充值"), QStringLiteral("油卡充值"),
          QStringLiteral("腾讯充值"), QStringLiteral("固话充值"), QStringLiteral("宽带充值")}},
        {QStringLiteral("签到收入记录"), {QStringLiteral("签到")}},
        {QStringLiteral("账户充值记录"), {QStringLiteral("存入")}},
        {QStringLiteral("资金提现记录"), {QStringLiteral("提现")}},
        {QStringLiteral("综合查询记录"),
         {QStringLiteral("身份证效验"), QStringLiteral("手机号效验"), QStringLiteral("银行卡效验"),
          QStringLiteral("企业工商查询")}},
        {QStringLiteral("开通升级记录"), {QStringLiteral("开通"), QStringLiteral("升级")}},
    };
    return kinds;
}

QDateTime startOfDay(const QDate& date)
{
    return QDateTime(date, QTime(0, 0, 0));
}

QDateTime endOfDay(const QDate& date)
{
    return QDateTime(date, QTime(23, 59, 59));
}

} // namespace

QStringList RecordCatalogue::kinds()
{
    QStringList list;
    for (const auto& entry : table())
        list << entry.first;
    return list;
}

QStringList RecordCatalogue::typesOf(const QString& kind)
{
    for (const auto& entry : table()) {
        if (entry.first == kind)
            return entry.second;
    }
    return {};
}

QStringList RecordCatalogue::allTypes()
{
    QStringList list;
    for (const auto& entry : table())
        list << entry.second;
    return list;
}

QString RecordCatalogue::screened(const QString& typed)
{
    QString text;
    for (const QChar c : typed) {
        if (c.category() != QChar::Other_Control)
            text += c;
    }
    // Truncation happens before the marker is added, so a 60-character text that begins with a
    // type comes back 61 characters long. For example, "开通会员服务" matches "开通" and is returned as
    // "·开通会员服务".
    text.truncate(MaxStoredText);
    for (const QString& type : allTypes()) {
        if (text.startsWith(type))
            return QStringLiteral("·") + text;
    }
    return text;
}

RecordCatalogue::Range RecordCatalogue::rangeOf(const QString& preset, const QString& startText,
                                                const QString& endText, const QDateTime& now)
{
    const QDate today = now.date();
    Range range;
    if (preset == QStringLiteral("今天")) {
        range.from = startOfDay(today);
        range.to = endOfDay(today);
    } else if (preset == QStringLiteral("昨天")) {
        range.from = startOfDay(today.addDays(-1));
        range.to = endOfDay(today.addDays(-1));
    } else if (preset == QStringLiteral("最近一周")) {
        // Six days back plus today gives seven calendar days. The thirty-day preset below goes
        // back 29 days for the same reason.
        range.from = startOfDay(today.addDays(-6));
        range.to = endOfDay(today);
    } else if (preset == QStringLiteral("最近三十天")) {
        range.from = startOfDay(today.addDays(-29));
        range.to = endOfDay(today);
    } else if (preset == customPreset()) {
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        range.from = QDateTime::fromString(startText, format);
        range.to = QDateTime::fromString(endText, format);
        // Both texts must parse in full. After that only the calendar dates are compared, whatever
        // the times of day, so dates 32 days apart pass and dates 33 days apart are refused.
        if (!range.from.isValid() || !range.to.isValid())
            range.error = QStringLiteral("查询日期格式不正确");
        else if (range.from.date().daysTo(range.to.date()) > MaxCustomDays)
            range.error = QStringLiteral("查询的日期间隔不能超过一个月");
    } else {
        // Any other preset, the order-number kind included, gets this error and leaves from and to
        // invalid.
        range.error = QStringLiteral("查询时间无法识别");
    }
    return range;
}

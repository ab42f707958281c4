/*
 * Holds the text messages the demo would send, in memory only, newest first, capped at Capacity.
 * messages() filters them by phone number, and page() renders them as an HTML page that refreshes
 * itself. reachable() checks whether a number could take a message at all.
 */
#include "outside/DemoSmsInbox.h"

#include "protocol/GbkText.h"
#include "session/core/CredentialRules.h"

void DemoSmsInbox::deliver(const QString& phone, const QString& text, const QDateTime& sentAt)
{
    // The newest message goes to the front, and the oldest are dropped from the back until no more
    // than Capacity are left.
    m_messages.prepend({sentAt, phone, text});
    while (m_messages.size() > Capacity)
        m_messages.removeLast();
}

QList<DemoSmsInbox::Message> DemoSmsInbox::messages(const QString& phone) const
{
    // An empty phone means no filter, so every message is returned.
    if (phone.isEmpty())
        return m_messages;
    QList<Message> selected;
    for (const Message& message : m_messages) {
        if (message.phone == phone)
            selected.append(message);
    }
    return selected;
}

HttpResponse DemoSmsInbox::page(const HttpRequest& request) const
{
    // Spaces around the query value are trimmed, so "?phone= 13800000000" filters like the bare
    // number.
    const QString phone = request.queryValue(QStringLiteral("phone")).trimmed();
    const QList<Message> shown = messages(phone);

    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\">"
        "<meta http-equiv=\"refresh\" content=\"5\">"
        "<title>演示短信收件箱</title>"
        "<style>body{font-family:sans-serif;margin:24px;color:#333}"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:6px "
        "10px;text-align:left}"
        "th{background:#f2f7fc}.note{color:#888}</style></head><body>\n"
        "<h2>演示短信收件箱</h2>\n"
        "<p "
        "class=\"note\">演示服务不发送真实短信：注册验证码和密码重置通知显示在这里（每5秒刷新）。</"
        "p>\n");
    if (!phone.isEmpty())
        html += QStringLiteral("<p>手机号 %1 的短信 · <a href=\"%2\">全部短信</a></p>\n")
                    .arg(phone.toHtmlEscaped(), pagePath());
    if (shown.isEmpty()) {
        html += QStringLiteral("<p>暂无短信</p>\n");
    } else {
        html += QStringLiteral("<table><tr><th>时间</th><th>手机号</th><th>内容</th></tr>\n");
        for (const Message& message : shown) {
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                        .arg(message.sentAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             message.phone.toHtmlEscaped(), message.text.toHtmlEscaped());
        }
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body></html>\n");

    HttpResponse response = HttpResponse::gbkText(html);
    // no-store keeps each five-second refresh from being served out of a cache.
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    return response;
}

bool DemoSmsInbox::reachable(const QString& phone)
{
    // Checks the length, a leading 1 and a second character of at least 3. The loop below then
    // requires digits only, so "12…" is rejected and "13…" through "19…" can pass.
    if (phone.size() != CredentialRules::PhoneLength || phone.at(0) != u'1' || phone.at(1) < u'3')
        return false;
    for (const QChar c : phone) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

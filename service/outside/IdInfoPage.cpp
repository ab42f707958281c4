#include "outside/IdInfoPage.h"

#include "data/IdNumber.h"

#include "protocol/GbkText.h"

#include <QList>

QString IdInfoPage::gbkQueryValue(const QByteArray& rawQuery, const QByteArray& key)
{
    // The first item whose key matches exactly wins. Items without '=' are skipped.
    const QList<QByteArray> items = rawQuery.split('&');
    for (const QByteArray& item : items) {
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.left(equals) != key)
            continue;
        QByteArray value = item.mid(equals + 1);
        // '+' becomes a space before percent-decoding, so an encoded plus such as "%2B" still
        // comes out as '+'.
        value.replace('+', ' ');
        return GbkText::decode(QByteArray::fromPercentEncoding(value));
    }
    return {};
}

QByteArray IdInfoPage::page(const QByteArray& rawQuery)
{
    return pageFor(gbkQueryValue(rawQuery, "userid"));
}

QByteArray IdInfoPage::pageFor(const QString& idNumber)
{
    const IdNumber number(idNumber);
    // The echoed number is cut to 40 characters and escaped, because it is placed inside the
    // input's value attribute.
    QString shown = idNumber.left(40).toHtmlEscaped();
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
            "<title>身份证号码信息查询</title>\r\n"
            "<style>body{font:14px sans-serif;margin:20px}td{padding:4px 8px;border:1px solid #ccc}"
            ".tdc{background:#f3f6fa;text-align:right}.err{color:#c00}</style>\r\n"
            "</head>\r\n<body>\r\n"
            "<form action=\"index.asp\" method=\"get\"><input type=\"hidden\" name=\"action\" "
            "value=\"idcard\">"
            "身份证号码：<input name=\"userid\" size=\"24\" value=\"%1\"> "
            "<input type=\"submit\" name=\"B1\" value=\"查 询\"></form>\r\n")
            .arg(shown);
    // The four table cells come from IdNumber: its text, gender, birth date and place of issue.
    if (number.isValid()) {
        html +=
            QStringLiteral(
                "<table class=\"result\">\r\n"
                "<tr><td class=\"tdc\">身份证号码：</td><td class=\"tdc1\">%1</td></tr>\r\n"
                "<tr><td class=\"tdc\">性&nbsp;&nbsp;&nbsp;&nbsp;别：</td><td "
                "class=\"tdc2\">%2</td></tr>\r\n"
                "<tr><td class=\"tdc\">出生日期：</td><td class=\"tdc2\">%3</td></tr>\r\n"
                "<tr><td class=\"tdc\">发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">%4</td></tr>\r\n"
                "</table>\r\n")
                .arg(number.text(), number.gender(),
                     number.birthDate().toString(QStringLiteral("yyyy年MM月dd日")),
                     number.issuingPlace());
    } else if (!idNumber.isEmpty()) {
        html +=
            QStringLiteral("<p class=\"err\">您输入的身份证号码有误，请核对后重新输入。</p>\r\n");
    }
    html += QStringLiteral("</body>\r\n</html>\r\n");
    return GbkText::encode(html);
}

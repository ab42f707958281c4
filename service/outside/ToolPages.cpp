/*
 * Serves /tools/ URLs. handle splits the path into slug and remainder and answers the QR and MD5
 * helper endpoints from the query's text item. It redirects a bare tool folder to its slash form,
 * and otherwise returns page()'s framed HTML or a 404. page() pairs the name from ToolPageTable
 * with a ToolPageBodies fragment or a needs-network notice. Every outcome except the redirect
 * writes one RequestLog line.
 */
#include "outside/ToolPages.h"

#include "http/RequestLog.h"
#include "outside/ToolPageBodies.h"

#include "verify/core/ToolPageTable.h"

#include <QCryptographicHash>
#include <QUrlQuery>

#include <qrencode.h>

namespace {

// "/tools/md5/digest" splits on '/' into "", "tools", "md5" and "digest", so field 2 is "md5".
QString slugOf(const QString& path)
{
    // "/tools/<slug>/" or "/tools/<slug>/<file>"
    return path.section(QLatin1Char('/'), 2, 2);
}

// QUrlQuery keeps '+' literal, so it becomes %20 first, and text=a+b gives "a b". A real plus
// arrives from the page as %2B and survives.
QString decodedQueryItem(const QByteArray& rawQuery, const QString& key)
{
    QByteArray text = rawQuery;
    text.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(text)).queryItemValue(key, QUrl::FullyDecoded);
}

// Title and footer are escaped, but the body goes in as is, so callers escape their own text, as
// page() does with the tool name.
QByteArray frame(const QString& title, const QByteArray& body, const QString& footer)
{
    return QByteArrayLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta "
                             "charset=\"utf-8\">\n<title>") +
           title.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</title>\n<style>") +
           toolPageStyle() + QByteArrayLiteral("</style>\n</head>\n<body>\n<header><h1>") +
           title.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</h1></header>\n<main>") + body +
           QByteArrayLiteral("</main>\n<footer>") + footer.toHtmlEscaped().toUtf8() +
           QByteArrayLiteral("</footer>\n</body>\n</html>\n");
}

} // namespace

bool ToolPages::serves(const QString& path)
{
    return path.startsWith(QLatin1String("/tools/"));
}

bool ToolPages::works(const QString& slug)
{
    return !toolPageBody(slug).isEmpty();
}

// A slug unknown to the table gives an empty array, which handle turns into a 404. A known tool
// without a fragment gets the needs-network page.
QByteArray ToolPages::page(const QString& slug)
{
    const ToolPageTable::Tool* tool = ToolPageTable::findBySlug(slug);
    if (!tool)
        return {};
    const QByteArray body = toolPageBody(slug);
    if (!body.isEmpty())
        return frame(tool->name, body,
                     QStringLiteral("Vardelo 便民工具 · 在本机计算，不上传任何数据"));
    const QString offline =
        QStringLiteral(
            "<div class=\"card\"><p class=\"big\">该工具需要联网</p>"
            "<p>“%1”要向外部数据服务查询实时资料，演示环境不连接外部网络，因此暂时无法使用。</p>"
            "<p "
            "class=\"note\">可以使用的本机工具：二维码生成器、MD5加解密、时间戳转换、数字大写转换、"
            "日期差查询、科学计算器、温度换算器、密码生成器、密码强度检测、个税计算。</p></div>")
            .arg(tool->name.toHtmlEscaped());
    return frame(tool->name, offline.toUtf8(), QStringLiteral("Vardelo 便民工具"));
}

QByteArray ToolPages::md5Hex(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

QByteArray ToolPages::qrSvg(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. It returns null on failure,
    // for example text too long for any version, and handle then sends an empty body.
    QRcode* code = QRcode_encodeData(int(utf8.size()),
                                     reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return {};
    // A 4-module white margin on each side: a 21-module code gets a 29-unit viewBox.
    constexpr int Quiet = 4;
    const int width = code->width;
    const int side = width + 2 * Quiet;
    QByteArray path;
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bit 0 marks a dark module. Each becomes a 1×1 square subpath, and crispEdges hides
            // the seams between neighbours.
            if (code->data[y * width + x] & 1)
                path += "M" + QByteArray::number(x + Quiet) + "," + QByteArray::number(y + Quiet) +
                        "h1v1h-1z";
        }
    }
    QRcode_free(code);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + QByteArray::number(side) +
           " " + QByteArray::number(side) +
           "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
           "fill=\"#fff\"/><path fill=\"#000\" d=\"" +
           path + "\"/></svg>";
}

HttpResponse ToolPages::handle(const QString& path, const QByteArray& rawQuery)
{
    const QString slug = slugOf(path);
    const QString rest = path.section(QLatin1Char('/'), 3);
    if (slug == QLatin1String("qrcode") && rest == QLatin1String("qr.svg")) {
        const QByteArray svg = qrSvg(decodedQueryItem(rawQuery, QStringLiteral("text")));
        RequestLog::write(QStringLiteral("outside"), path, {},
                          svg.isEmpty() ? QStringLiteral("too long") : QStringLiteral("qr"));
        if (svg.isEmpty())
            return HttpResponse::bytes("", "image/svg+xml");
        return HttpResponse::bytes(svg, "image/svg+xml");
    }
    if (slug == QLatin1String("md5") && rest == QLatin1String("digest")) {
        RequestLog::write(QStringLiteral("outside"), path, {}, QStringLiteral("md5"));
        return HttpResponse::bytes(md5Hex(decodedQueryItem(rawQuery, QStringLiteral("text"))),
                                   "text/plain; charset=utf-8");
    }
    if (rest.isEmpty() && !path.endsWith(QLatin1Char('/')) && ToolPageTable::findBySlug(slug)) {
        // The pages name their helpers relative to their own folder.
        HttpResponse moved = HttpResponse::bytes("", "text/html; charset=utf-8");
        moved.status = 301;
        moved.headers.append({"Location", (path + QLatin1Char('/')).toUtf8()});
        return moved;
    }
    // Any other remainder, such as /tools/md5/x, is a 404 even for a known tool.
    const QByteArray html = rest.isEmpty() ? page(slug) : QByteArray();
    RequestLog::write(
        QStringLiteral("outside"), path, {},
        html.isEmpty() ? QStringLiteral("404")
                       : (works(slug) ? QStringLiteral("tool") : QStringLiteral("needs network")));
    if (html.isEmpty()) {
        HttpResponse missing = HttpResponse::gbkText(QStringLiteral("页面不存在"), 404);
        return missing;
    }
    return HttpResponse::bytes(html, "text/html; charset=utf-8");
}

/*
 * Takes one request head off the front of the receive buffer once its terminating blank line has
 * arrived. It checks the request line, headers and body length against the limits. It returns a
 * request without its body, or a status and text to refuse with, or Incomplete with the buffer
 * untouched apart from leading blank lines. The consumed bytes are removed from the buffer, so the
 * caller reads the body from its front next.
 */
#include "http/HttpHeadParser.h"

#include <QUrl>

namespace {

// The method and header names must be non-empty runs of HTTP token characters; any space, control
// byte or separator fails.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

HttpHeadParser::Result failure(int status, const QString& text)
{
    HttpHeadParser::Result result;
    result.status = HttpHeadParser::Status::Failed;
    result.errorStatus = status;
    result.errorText = text;
    return result;
}

HttpHeadParser::Result headTooLarge()
{
    return failure(431, QStringLiteral("请求头过长"));
}

} // namespace

HttpHeadParser::Result HttpHeadParser::parse(QByteArray& buffer, const HttpLimits& limits)
{
    // Blank lines between pipelined requests are tolerated.
    qsizetype skip = 0;
    // Leading CRLF pairs are dropped even when no head follows yet, e.g. "\r\n\r\nGET" leaves
    // "GET" buffered.
    while (buffer.mid(skip, 2) == "\r\n")
        skip += 2;
    if (skip > 0)
        buffer.remove(0, skip);

    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // With no terminator yet it waits for more bytes, unless the buffer already holds more than a
    // head may, so an endless head is cut off.
    if (end < 0) {
        if (buffer.size() > limits.maxHeadBytes)
            return headTooLarge();
        return {};
    }
    if (end > limits.maxHeadBytes)
        return headTooLarge();

    const QByteArray head = buffer.left(end);
    buffer.remove(0, end + 4);
    const QList<QByteArray> lines = head.split('\n');
    // The lines include the request line, hence the extra one: with maxHeaderLines 100, up to 101
    // lines pass.
    if (lines.size() > limits.maxHeaderLines + 1)
        return headTooLarge();

    Result result;
    HttpRequest& request = result.request;
    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty())
        return failure(400, QStringLiteral("请求行无法识别"));
    request.method = parts[0].toUpper();
    request.version = parts[2];
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
        return failure(505, QStringLiteral("协议版本不受支持"));

    QByteArray target = parts[1];
    if (target.startsWith("http://")) {
        // Absolute form, as proxies send it: keep only the path and query.
        const qsizetype slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/'))
        return failure(400, QStringLiteral("请求行无法识别"));
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(rawPath);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // Lines starting with blank space (folded continuations) and lines with no name before the
        // colon are refused.
        if (line.startsWith(' ') || line.startsWith('\t') || colon <= 0 ||
            !isToken(QByteArrayView(line).first(colon)))
            return failure(400, QStringLiteral("请求头无法识别"));
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    if (request.hasHeader("Transfer-Encoding"))
        return failure(501, QStringLiteral("只接受带长度的请求体"));
    QByteArray lengthText;
    for (const auto& header : request.headers) {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Repeated Content-Length headers are accepted only when identical, since differing values
        // would frame the body two ways.
        if (!isDigits(header.second) || (!lengthText.isEmpty() && lengthText != header.second))
            return failure(400, QStringLiteral("请求长度无法识别"));
        lengthText = header.second;
    }
    if (!lengthText.isEmpty()) {
        // More than ten digits is refused before conversion, so toLongLong only sees values it can
        // hold before the limit check compares them.
        if (lengthText.size() > 10)
            return failure(413, QStringLiteral("请求内容过大"));
        result.bodyLength = lengthText.toLongLong();
        if (result.bodyLength > limits.maxBodyBytes)
            return failure(413, QStringLiteral("请求内容过大"));
    }
    // An Expect: 100-continue with no body needs no interim reply.
    result.expectsContinue =
        request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
        result.bodyLength > 0;
    result.status = Status::Ready;
    return result;
}

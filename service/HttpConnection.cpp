#include "HttpConnection.h"

#include <QTcpSocket>
#include <QUrl>

#include <exception>

namespace {

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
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

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpHandler handler, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
{
    m_socket->setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_idle.stop();
        Q_EMIT finished();
        deleteLater();
    });
    m_idle.start();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

void HttpConnection::onReadyRead()
{
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    m_idle.start();
    processBuffer();
}

void HttpConnection::processBuffer()
{
    while (!m_closing) {
        if (!m_haveHead) {
            const HeadResult head = parseHead();
            if (head == HeadResult::Incomplete || head == HeadResult::Failed)
                return;
            m_haveHead = true;
        }
        if (m_buffer.size() < m_bodyLength)
            return;

        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_haveHead = false;

        const bool keepAlive = wantsKeepAlive();
        const bool headOnly = m_request.method == "HEAD";
        HttpResponse response;
        try {
            response = m_handler(m_request);
        } catch (const std::exception&) {
            response = HttpResponse::gbkText(QStringLiteral("服务内部故障"), 500);
        }
        respond(response, keepAlive, headOnly);
        m_request = HttpRequest();
    }
}

HttpConnection::HeadResult HttpConnection::parseHead()
{
    // Blank lines between pipelined requests are tolerated.
    while (m_buffer.startsWith("\r\n"))
        m_buffer.remove(0, 2);

    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > MaxHeadBytes)
            refuse(431, QStringLiteral("请求头过长"));
        return m_closing ? HeadResult::Failed : HeadResult::Incomplete;
    }
    if (end > MaxHeadBytes) {
        refuse(431, QStringLiteral("请求头过长"));
        return HeadResult::Failed;
    }

    const QByteArray head = m_buffer.left(end);
    m_buffer.remove(0, end + 4);
    const QList<QByteArray> lines = head.split('\n');
    if (lines.size() > MaxHeaderLines + 1) {
        refuse(431, QStringLiteral("请求头过长"));
        return HeadResult::Failed;
    }

    HttpRequest request;
    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) {
        refuse(400, QStringLiteral("请求行无法识别"));
        return HeadResult::Failed;
    }
    request.method = parts[0].toUpper();
    request.version = parts[2];
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") {
        refuse(505, QStringLiteral("协议版本不受支持"));
        return HeadResult::Failed;
    }

    QByteArray target = parts[1];
    if (target.startsWith("http://")) {
        // Absolute form, as proxies send it: keep only the path and query.
        const qsizetype slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/')) {
        refuse(400, QStringLiteral("请求行无法识别"));
        return HeadResult::Failed;
    }
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(rawPath);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (line.startsWith(' ') || line.startsWith('\t') || colon <= 0 ||
            !isToken(line.left(colon))) {
            refuse(400, QStringLiteral("请求头无法识别"));
            return HeadResult::Failed;
        }
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    if (request.hasHeader("Transfer-Encoding")) {
        refuse(501, QStringLiteral("只接受带长度的请求体"));
        return HeadResult::Failed;
    }
    qsizetype length = 0;
    QByteArray lengthText;
    for (const auto& header : request.headers) {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        if (!isDigits(header.second) || (!lengthText.isEmpty() && lengthText != header.second)) {
            refuse(400, QStringLiteral("请求长度无法识别"));
            return HeadResult::Failed;
        }
        lengthText = header.second;
    }
    if (!lengthText.isEmpty()) {
        if (lengthText.size() > 10) {
            refuse(413, QStringLiteral("请求内容过大"));
            return HeadResult::Failed;
        }
        length = lengthText.toLongLong();
        if (length > MaxBodyBytes) {
            refuse(413, QStringLiteral("请求内容过大"));
            return HeadResult::Failed;
        }
    }
    if (request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 && length > 0)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");

    m_request = request;
    m_bodyLength = length;
    return HeadResult::Ready;
}

bool HttpConnection::wantsKeepAlive() const
{
    const QByteArray connection = m_request.header("Connection").toLower();
    if (m_request.version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headOnly)
{
    m_socket->write(response.serialize(keepAlive, headOnly));
    if (!keepAlive) {
        m_closing = true;
        m_buffer.clear();
        m_socket->disconnectFromHost();
    }
}

void HttpConnection::refuse(int status, const QString& text)
{
    respond(HttpResponse::gbkText(text, status), false, false);
}

/*
 * Sends one HTTP request per call and turns its reply into an HttpResult. request() refuses
 * methods other than GET and POST, adds default header lines with completeHeaders, copies them
 * onto a QNetworkRequest and awaits exchange(), which uploads the body, enforces the size limit
 * and overall deadline, and sorts the outcome into a failure text or a status, headers and body.
 * Every manager, including the one built for a proxied call, shares the one cookie jar, and
 * m_inFlight counts calls until their result is handed back.
 */
#include "protocol/HttpTransport.h"

#include "protocol/GbkText.h"
#include "protocol/HostCookieJar.h"
#include "protocol/OneShotUpload.h"
#include "protocol/UrlParts.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Whether the header text holds "Name: " anywhere, ignoring case.
bool hasHeader(const QString& headers, const QString& name)
{
    // A plain substring test: the name also matches inside a longer header name or a value, and
    // "Name:" with no space after it does not match.
    return headers.contains(name + QStringLiteral(": "), Qt::CaseInsensitive);
}

// "host:port" of the proxy text, or no proxy when it is blank.
bool proxyFromText(const QString& text, QNetworkProxy* proxy)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return false;
    const qsizetype colon = compact.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? compact : compact.left(colon);
    const int port = colon < 0 ? 80 : compact.mid(colon + 1).toInt();
    *proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(port));
    return true;
}

// The address the request goes to, put together from the URL operations.
QUrl requestUrl(const QString& url)
{
    return QUrl(urlScheme(url) + QStringLiteral("://") + urlHost(url) + QLatin1Char(':') +
                    QString::number(urlPort(url)) + urlPath(url),
                QUrl::TolerantMode);
}

bool isTransportError(QNetworkReply::NetworkError error)
{
    // HTTP status errors still carry the server's body, which the caller judges itself.
    if (error == QNetworkReply::NoError)
        return false;
    // Qt wanted to send a request again that the server may have acted on already.
    if (error == QNetworkReply::ContentReSendError)
        return true;
    const int code = static_cast<int>(error);
    // Qt numbers the errors mapped from HTTP statuses 201–299 (404 gives ContentNotFoundError) and
    // 401–499 (503 gives ServiceUnavailableError); connection, proxy and protocol errors fall
    // outside and count as transport failures.
    const bool httpStatus = (code >= 201 && code < 300) || (code >= 401 && code < 500);
    return !httpStatus;
}

void configure(QNetworkAccessManager* manager, HostCookieJar* jar, QObject* jarOwner)
{
    // setCookieJar reparents the jar to the manager, so the parent is set back at once; otherwise
    // destroying a proxied manager would delete the shared jar.
    manager->setCookieJar(jar);
    jar->setParent(jarOwner); // the jar outlives any one manager
    // Applied to the main and every proxied manager alike; redirects are followed except from
    // HTTPS to HTTP.
    manager->setTransferTimeout(HttpTransport::TransferTimeoutMs);
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

} // namespace

HttpTransport::HttpTransport(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_jar(new HostCookieJar(this))
{
    configure(m_manager, m_jar, this);
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

HttpTransport::~HttpTransport() = default;

QString HttpTransport::userAgent()
{
    return QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
}

QString HttpTransport::completeHeaders(const QString& url, const QString& method,
                                       const QString& headers, const QByteArray& body)
{
    // Example: "Cookie: a=1" for a POST with a five-byte body gains Accept, "Referer: <url>",
    // "Accept-Language: zh-cn", the form Content-Type and "Content-Length: 5", each ended by CR
    // LF.
    QString text = headers;
    // A last caller line without its CR LF would run into the first default.
    if (!text.isEmpty() && !text.endsWith(Crlf))
        text += Crlf;
    if (!hasHeader(text, QStringLiteral("Accept")))
        text += QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                               "application/x-shockwave-flash, application/vnd.ms-excel, "
                               "application/vnd.ms-powerpoint, application/msword, */*") +
                Crlf;
    if (!hasHeader(text, QStringLiteral("Referer")))
        text += QStringLiteral("Referer: ") + url + Crlf;
    if (!hasHeader(text, QStringLiteral("Accept-Language")))
        text += QStringLiteral("Accept-Language: zh-cn") + Crlf;
    // A GET, or a POST with an empty body, gets neither line; the length counts the encoded bytes
    // passed in.
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0 && !body.isEmpty()) {
        if (!hasHeader(text, QStringLiteral("Content-Type")))
            text += QStringLiteral("Content-Type: application/x-www-form-urlencoded") + Crlf;
        text += QStringLiteral("Content-Length: ") + QString::number(body.size()) + Crlf;
    }
    return text;
}

namespace {

// Counts an exchange from its start until it is handed back to its caller.
class InFlight
{
public:
    // Living in the coroutine frame, the count stays raised across every await and drops only when
    // the call finishes or its frame is destroyed.
    explicit InFlight(int& count) : m_count(count) { ++m_count; }
    ~InFlight() { --m_count; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    int& m_count;
};

} // namespace

void HttpTransport::prepare(QNetworkRequest& request)
{
    // HTTP/2 is off so every exchange is HTTP/1.1, and the cache is neither read nor written, so
    // each call reaches the server.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
}

QCoro::Task<HttpResult> HttpTransport::request(QString url, QString method, QString proxy,
                                               QString headers, QString body)
{
    const bool isGet =
        method.isEmpty() || method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0;
    const bool isPost = method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    if (!isGet && !isPost) {
        HttpResult refused;
        refused.failure = QStringLiteral("method not sent");
        co_return refused;
    }
    // Counted only after the method check, so a refused call never shows in inFlight().
    const InFlight counted(m_inFlight);

    // A GET sends no body, even when one is given.
    const QByteArray bodyBytes = isPost ? GbkText::encode(body) : QByteArray();
    HttpResult result;
    result.sentHeaders = completeHeaders(url, method, headers, bodyBytes);

    QNetworkRequest request(requestUrl(url));
    prepare(request);
    // Lines with no colon, or starting with one, are skipped; names go out as Latin-1 and values
    // as GBK, both trimmed.
    const QStringList lines = result.sentHeaders.split(Crlf, Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setRawHeader(line.left(colon).trimmed().toLatin1(),
                             GbkText::encode(line.mid(colon + 1).trimmed()));
    }
    if (!hasHeader(result.sentHeaders, QStringLiteral("User-Agent")))
        request.setRawHeader("User-Agent", userAgent().toLatin1());

    const QByteArray verb = method.isEmpty() ? QByteArrayLiteral("GET") : method.toLatin1();
    QNetworkAccessManager* manager = m_manager;
    std::unique_ptr<QNetworkAccessManager> proxied;
    QNetworkProxy networkProxy;
    // A proxied call gets a manager of its own, held by this frame until the exchange has been
    // awaited and sharing the main jar.
    if (proxyFromText(proxy, &networkProxy)) {
        proxied = std::make_unique<QNetworkAccessManager>();
        configure(proxied.get(), m_jar, this);
        proxied->setProxy(networkProxy);
        manager = proxied.get();
    }
    const HttpResult received =
        co_await exchange(manager, request, verb, bodyBytes, MaxReplyBytes, m_deadlineMs);
    result.body = received.body;
    result.tooLarge = received.tooLarge;
    result.status = received.status;
    result.responseHeaders = received.responseHeaders;
    result.failure = received.failure;
    co_return result;
}

QCoro::Task<HttpResult> HttpTransport::exchange(QNetworkAccessManager* manager,
                                                QNetworkRequest request, QByteArray verb,
                                                QByteArray body, qint64 maxBytes, int deadlineMs)
{
    // Without a body no upload device is made, so no Content-Length line is sent either.
    QNetworkReply* sent = nullptr;
    if (body.isEmpty()) {
        sent = manager->sendCustomRequest(request, verb);
    } else {
        // Known from the header text already; Qt uploads from the device without copying.
        if (!request.header(QNetworkRequest::ContentLengthHeader).isValid())
            request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* upload = new OneShotUpload(body);
        sent = manager->sendCustomRequest(request, verb, upload);
        upload->setParent(sent);
    }
    // The reply can be destroyed while the coroutine waits, for example along with its manager;
    // the guard turns that into the "request dropped" failure below.
    QPointer<QNetworkReply> reply = sent;
    // Shared with the handlers below, which may outlive this frame by a little.
    auto tooLarge = std::make_shared<bool>(false);
    // Aborts at most once: with the 4,194,304-byte limit a declared length of 5,000,000 aborts
    // when the headers arrive, an undeclared one once the received count passes the limit.
    auto dropIfTooLarge = [reply, tooLarge, maxBytes](qint64 bytes) {
        if (bytes > maxBytes && reply && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(sent, &QNetworkReply::metaDataChanged, sent, [reply, dropIfTooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            dropIfTooLarge(length.toLongLong());
    });
    QObject::connect(sent, &QNetworkReply::downloadProgress, sent,
                     [dropIfTooLarge](qint64 received, qint64) { dropIfTooLarge(received); });
    // The transfer timeout only measures silence; this ends a trickle too.
    auto pastDeadline = std::make_shared<bool>(false);
    // With the reply as context the timer dies with the reply, and a reply that has already
    // finished is left alone.
    QTimer::singleShot(deadlineMs, sent, [reply, pastDeadline] {
        if (reply && reply->isRunning()) {
            *pastDeadline = true;
            reply->abort();
        }
    });
    co_await qCoro(sent).waitForFinished();
    HttpResult result;
    if (!reply) {
        result.failure = QStringLiteral("connection: request dropped");
        co_return result;
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply.get(), [](QNetworkReply* r) { r->deleteLater(); });
    result.tooLarge = *tooLarge;
    // Checked before the error code, because the size abort leaves OperationCanceledError, which
    // would otherwise read as a transfer timeout.
    if (result.tooLarge) {
        result.failure = QStringLiteral("too large");
        co_return result;
    }
    if (isTransportError(reply->error())) {
        // The deadline abort also ends in OperationCanceledError, so its flag decides first; any
        // other cancel is taken for Qt's transfer timeout.
        if (*pastDeadline)
            result.failure = QStringLiteral("deadline");
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            result.failure = QStringLiteral("transfer timeout");
        else
            result.failure = QStringLiteral("connection: ") + reply->errorString();
        co_return result;
    }
    // HTTP error statuses reach here too: a 404 keeps its body and status for the caller to judge.
    result.body = reply->readAll();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = QString::fromLatin1(
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    // The status line is rebuilt and always says HTTP/1.1, e.g. "HTTP/1.1 404 Not Found"; a final
    // empty CR LF ends the header block.
    result.responseHeaders = QStringLiteral("HTTP/1.1 %1 %2").arg(result.status).arg(reason) + Crlf;
    for (const auto& pair : reply->rawHeaderPairs())
        result.responseHeaders += QString::fromLatin1(pair.first) + QStringLiteral(": ") +
                                  QString::fromLatin1(pair.second) + Crlf;
    result.responseHeaders += Crlf;
    co_return result;
}

QCoro::Task<QString> HttpTransport::requestText(QString url, QString method, QString proxy,
                                                QString headers, QString body)
{
    // Any failure reads as an empty string, since its body is empty; status and failure text are
    // dropped.
    const HttpResult result = co_await request(url, method, proxy, headers, body);
    co_return GbkText::decode(result.body);
}

QCoro::Task<QByteArray> HttpTransport::getFile(QString url)
{
    const HttpResult result = co_await fileRequest(std::move(url));
    if (result.status < 200 || result.status > 299)
        co_return QByteArray();
    co_return result.body;
}

QCoro::Task<HttpResult> HttpTransport::fileRequest(QString url)
{
    const InFlight counted(m_inFlight);
    // The URL is used as given, not rebuilt from its pieces, gets none of completeHeaders'
    // defaults and always goes through the unproxied main manager.
    QNetworkRequest request{QUrl(url, QUrl::TolerantMode)};
    prepare(request);
    request.setRawHeader("User-Agent", userAgent().toLatin1());
    co_return co_await exchange(m_manager, request, QByteArrayLiteral("GET"), {}, MaxFileBytes,
                                m_deadlineMs);
}

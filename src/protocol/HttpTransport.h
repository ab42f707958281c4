#pragma once

#include "protocol/ServiceClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkRequest;
class HostCookieJar;

// What one exchange sent and received.
struct HttpResult
{
    QByteArray body;         // empty on any failure
    bool tooLarge = false;   // the reply passed the size limit and was dropped
    int status = 0;          // HTTP status code; 0 when no response arrived
    QString sentHeaders;     // the caller's header lines plus the defaults that were added
    QString responseHeaders; // status line and header lines, CR LF terminated
    // Why no response arrived ("deadline", "transfer timeout", "too large", "connection: …",
    // "method not sent"); empty when one did.
    QString failure;
};

// One complete HTTP/1.1 exchange per call. Every failure gives an empty body; nothing is
// reported otherwise. Cookies set by any response are kept for the whole host and sent
// with later requests to it. Calls never block the thread: they are awaited.
class HttpTransport : public QObject
{
    Q_OBJECT
public:
    // No byte for this long ends the exchange as a failure (Qt sets no limit of its own;
    // this is of the order of the usual platform defaults).
    static constexpr int TransferTimeoutMs = 30000;
    // However the data trickles in, an exchange ends as a failure after this long.
    static constexpr int ExchangeDeadlineMs = ServiceClient::ExchangeDeadlineMs;
    // Replies larger than this end the exchange as a failure: service replies and outside
    // pages, and file downloads (avatar and QR pictures). The largest service reply, a
    // thirty-day records query of a busy account, passes 1 MiB (10,000 orders take about
    // 1.4 MB), so service replies get the same bound as files.
    static constexpr qint64 MaxReplyBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    explicit HttpTransport(QObject* parent = nullptr);
    ~HttpTransport() override;

    static QString userAgent();
    // The header text after the defaults were added, as Request sends it.
    static QString completeHeaders(const QString& url, const QString& method,
                                   const QString& headers, const QByteArray& body);

    // method: empty or GET, or POST (any case), sent as written; anything else fails
    // without sending. The body text is sent as its GBK bytes. The request goes to the
    // host, port and path that UrlHost, UrlPort and UrlPath take from the URL. On the wire
    // the caller's header lines come first, in their order, then the defaults added by
    // completeHeaders, then the user agent (unless the caller gave one); the network
    // stack adds Host, Connection, Accept-Encoding and any stored cookies.
    QCoro::Task<HttpResult> request(QString url, QString method, QString proxy = {},
                                    QString headers = {}, QString body = {});
    // Request, with the body read as GBK text up to its first NUL byte.
    QCoro::Task<QString> requestText(QString url, QString method, QString proxy = {},
                                     QString headers = {}, QString body = {});
    // A plain GET of a file: the body bytes, empty when the fetch fails (including any
    // status other than 2xx).
    QCoro::Task<QByteArray> getFile(QString url);
    // The same GET, with its status and why it failed.
    QCoro::Task<HttpResult> fileRequest(QString url);

    HostCookieJar* cookieJar() const { return m_jar; }
    // Exchanges started and not yet handed back to their callers.
    int inFlight() const { return m_inFlight; }
    // Tests shorten the overall deadline; ExchangeDeadlineMs otherwise.
    void setExchangeDeadline(int ms) { m_deadlineMs = ms; }

private:
    // A POST body is handed to Qt as a device that cannot be rewound once read, so Qt's HTTP
    // layer never sends a request again after a dropped connection: the server may have
    // acted on it. The exchange then ends as a failure and the user decides.
    static QCoro::Task<HttpResult> exchange(QNetworkAccessManager* manager, QNetworkRequest request,
                                            QByteArray verb, QByteArray body, qint64 maxBytes,
                                            int deadlineMs);
    static void prepare(QNetworkRequest& request);

    QNetworkAccessManager* m_manager = nullptr;
    HostCookieJar* m_jar = nullptr;
    int m_inFlight = 0;
    int m_deadlineMs = ExchangeDeadlineMs;
};

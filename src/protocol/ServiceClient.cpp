/*
 * Turns each service call into one request on the transport and one settled ServiceReply. call
 * checks and frames the fields, then post adds the base URL; getPage and getFile go straight to
 * send. send captures the login generation and awaits the transport. settle then builds the reply
 * and log writes one line. Failures never throw: they end up as text in the reply's failure.
 */
#include "protocol/ServiceClient.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcService, "vardelo.service", QtInfoMsg)

namespace {

// For the log: what kind of input was refused, never the input itself.
QString obstacleName(RequestFrame::Obstacle::Kind kind)
{
    switch (kind) {
    case RequestFrame::Obstacle::Kind::None:
        break;
    case RequestFrame::Obstacle::Kind::Separator:
        return QStringLiteral("field separator");
    case RequestFrame::Obstacle::Kind::ControlCharacter:
        return QStringLiteral("control character");
    case RequestFrame::Obstacle::Kind::NotInCodePage:
        return QStringLiteral("character outside code page 936");
    }
    return {};
}

} // namespace

ServiceClient::ServiceClient(QString baseUrl, QObject* parent)
    : ServiceClient(new HttpTransport, std::move(baseUrl), parent)
{
    // The delegated constructor leaves the new transport without a parent; making this client its
    // parent lets Qt delete it with the client.
    m_transport->setParent(this);
}

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent), m_transport(transport), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::call(QString script, QStringList fields, Framing framing,
                                              Scope scope)
{
    // A refused frame never reaches send, so it has no generation check and no send log line; this
    // warning is its only line.
    if (const RequestFrame::Obstacle obstacle = RequestFrame::obstacle(fields);
        !obstacle.sendable()) {
        ServiceReply reply;
        reply.refused = true;
        reply.refusal = obstacle.message();
        // The log names only the kind of obstacle, while the user-facing message goes into
        // refusal.
        reply.failure = QStringLiteral("refused frame: ") + obstacleName(obstacle.kind);
        qCWarning(lcService).noquote() << script << "not sent:" << reply.failure;
        co_return reply;
    }
    // (GCC 12 destroys a conditional's temporary twice inside a co_await expression.)
    QString body = framing == Framing::Digest ? RequestFrame::build(fields)
                                              : RequestFrame::withoutDigest(fields);
    co_return co_await post(std::move(script), std::move(body), scope);
}

QCoro::Task<ServiceReply> ServiceClient::postRaw(QString script, QString body)
{
    // Raw posts are always judged against the login they started under.
    co_return co_await post(std::move(script), std::move(body), Scope::Account);
}

QCoro::Task<ServiceReply> ServiceClient::post(QString script, QString body, Scope scope)
{
    QString url = m_baseUrl + script;
    co_return co_await send(std::move(script), std::move(url), Body::Text, scope, std::move(body));
}

QCoro::Task<ServiceReply> ServiceClient::getPage(QString name, QString url, Scope scope)
{
    co_return co_await send(std::move(name), std::move(url), Body::Page, scope);
}

QCoro::Task<ServiceReply> ServiceClient::getFile(QString name, QString url, Scope scope)
{
    co_return co_await send(std::move(name), std::move(url), Body::File, scope);
}

QCoro::Task<ServiceReply> ServiceClient::send(QString name, QString url, Body body, Scope scope,
                                              QString postBody)
{
    // Captured before the await, so settle can compare it with the generation current when the
    // answer arrives.
    const quint64 askedUnder = currentGeneration();
    QElapsedTimer elapsed;
    elapsed.start();
    HttpResult result;
    switch (body) {
    case Body::Text:
        result = co_await m_transport->request(std::move(url), QStringLiteral("POST"), {}, {},
                                               std::move(postBody));
        break;
    case Body::Page:
        // A GET with no method written, no proxy, no headers of its own and no body.
        result = co_await m_transport->request(std::move(url), QString());
        break;
    case Body::File:
        result = co_await m_transport->fileRequest(std::move(url));
        break;
    }
    ServiceReply reply = settle(scope, askedUnder, result, body);
    log(name, reply, result.status, elapsed.elapsed());
    co_return reply;
}

void ServiceClient::log(const QString& name, const ServiceReply& reply, int status,
                        qint64 elapsedMs)
{
    // Stale is checked first because a stale reply also carries the failure "late reply" and would
    // otherwise be logged as a warning.
    if (reply.stale)
        qCInfo(lcService).noquote() << name << "answer dropped: came back under another login"
                                    << "after" << elapsedMs << "ms";
    else if (!reply.failure.isEmpty())
        qCWarning(lcService).noquote()
            << name << "failed:" << reply.failure << "after" << elapsedMs << "ms";
    else if (status < 200 || status > 299)
        qCWarning(lcService).noquote()
            << name << "answered with HTTP" << status << "after" << elapsedMs << "ms";
    else
        qCDebug(lcService).noquote() << name << "answered after" << elapsedMs << "ms";
}

ServiceReply ServiceClient::settle(Scope scope, quint64 askedUnder, const HttpResult& result,
                                   Body body) const
{
    ServiceReply reply;
    // Asked under generation 3 and answered after a logout moved it to 4, the answer is discarded
    // whatever its status; NoAccount calls skip this.
    if (scope == Scope::Account && currentGeneration() != askedUnder) {
        reply.stale = true;
        reply.failure = QStringLiteral("late reply");
        return reply;
    }
    const bool success = result.status >= 200 && result.status <= 299;
    // A file's body is binary, so it is never decoded as GBK text.
    if (body != Body::File)
        reply.text = GbkText::decode(result.body);
    // A page keeps its bytes whatever the status, but a file keeps them only on 2xx, so an error
    // page is never taken for the file.
    if (body == Body::Page || (body == Body::File && success))
        reply.bytes = result.body;
    // The transport's own reason wins; otherwise a file without 2xx, or a reply with neither text
    // nor bytes, is a failure.
    if (!result.failure.isEmpty())
        reply.failure = result.failure;
    else if (body == Body::File && !success)
        reply.failure = QStringLiteral("no file");
    else if (!reply.answered())
        reply.failure = QStringLiteral("empty reply");
    // A 404 file reads "no file (HTTP 404)"; status 0 and any 2xx status get no suffix.
    if (!reply.failure.isEmpty() && result.status != 0 && !success)
        reply.failure += QStringLiteral(" (HTTP %1)").arg(result.status);
    return reply;
}

#include "protocol/ServiceClient.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcService, "vardelo.service")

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

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent), m_transport(transport), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::call(QString script, QStringList fields, Framing framing,
                                              Scope scope)
{
    if (const RequestFrame::Obstacle obstacle = RequestFrame::obstacle(fields);
        !obstacle.sendable()) {
        ServiceReply reply;
        reply.refused = true;
        reply.refusal = obstacle.message();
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
    co_return co_await post(std::move(script), std::move(body), Scope::Account);
}

QCoro::Task<ServiceReply> ServiceClient::post(QString script, QString body, Scope scope)
{
    const quint64 askedUnder = currentGeneration();
    QElapsedTimer elapsed;
    elapsed.start();
    const HttpResult result =
        co_await m_transport->request(m_baseUrl + script, QStringLiteral("POST"), {}, {}, body);
    ServiceReply reply = settle(scope, askedUnder, result);
    if (reply.stale)
        qCInfo(lcService).noquote() << script << "answer dropped: came back under another sign-in"
                                    << "after" << elapsed.elapsed() << "ms";
    else if (!reply.failure.isEmpty())
        qCWarning(lcService).noquote()
            << script << "failed:" << reply.failure << "after" << elapsed.elapsed() << "ms";
    else if (result.status < 200 || result.status > 299)
        qCWarning(lcService).noquote() << script << "answered with HTTP" << result.status << "after"
                                       << elapsed.elapsed() << "ms";
    co_return reply;
}

ServiceReply ServiceClient::settle(Scope scope, quint64 askedUnder, const HttpResult& result) const
{
    ServiceReply reply;
    if (scope == Scope::Account && currentGeneration() != askedUnder) {
        reply.stale = true;
        reply.failure = QStringLiteral("late reply");
        return reply;
    }
    reply.text = GbkText::decode(result.body);
    if (!result.failure.isEmpty())
        reply.failure = result.failure;
    else if (reply.text.isEmpty())
        reply.failure = QStringLiteral("empty reply");
    if (!reply.failure.isEmpty() && result.status != 0 &&
        (result.status < 200 || result.status > 299))
        reply.failure += QStringLiteral(" (HTTP %1)").arg(result.status);
    return reply;
}

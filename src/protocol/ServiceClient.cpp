#include "protocol/ServiceClient.h"

#include "protocol/GbkText.h"
#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcService, "vardelo.service")

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent), m_transport(transport), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::call(QString script, QStringList fields, Framing framing)
{
    if (!RequestFrame::fieldsAreSafe(fields)) {
        ServiceReply reply;
        reply.refused = true;
        reply.failure = QStringLiteral("refused frame");
        qCWarning(lcService).noquote() << script << "not sent:" << reply.failure;
        co_return reply;
    }
    // (GCC 12 destroys a conditional's temporary twice inside a co_await expression.)
    QString body = framing == Framing::Digest ? RequestFrame::build(fields)
                                              : RequestFrame::withoutDigest(fields);
    co_return co_await post(std::move(script), std::move(body));
}

QCoro::Task<ServiceReply> ServiceClient::postRaw(QString script, QString body)
{
    co_return co_await post(std::move(script), std::move(body));
}

QCoro::Task<ServiceReply> ServiceClient::post(QString script, QString body)
{
    const quint64 askedUnder = currentGeneration();
    QElapsedTimer elapsed;
    elapsed.start();
    const HttpResult result =
        co_await m_transport->request(m_baseUrl + script, QStringLiteral("POST"), {}, {}, body);
    ServiceReply reply = settle(askedUnder, result);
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

ServiceReply ServiceClient::settle(quint64 askedUnder, const HttpResult& result) const
{
    ServiceReply reply;
    if (currentGeneration() != askedUnder) {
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

#include "protocol/ServiceClient.h"

#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent), m_transport(transport), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::call(QString script, QStringList fields)
{
    if (!RequestFrame::fieldsAreSafe(fields)) {
        ServiceReply reply;
        reply.refused = true;
        co_return reply;
    }
    const quint64 askedUnder = currentGeneration();
    QString text = co_await m_transport->requestText(m_baseUrl + script, QStringLiteral("POST"), {},
                                                     {}, RequestFrame::build(fields));
    co_return settle(askedUnder, std::move(text));
}

QCoro::Task<ServiceReply> ServiceClient::postRaw(QString script, QString body)
{
    const quint64 askedUnder = currentGeneration();
    QString text =
        co_await m_transport->requestText(m_baseUrl + script, QStringLiteral("POST"), {}, {}, body);
    co_return settle(askedUnder, std::move(text));
}

ServiceReply ServiceClient::settle(quint64 askedUnder, QString text) const
{
    ServiceReply reply;
    if (currentGeneration() != askedUnder)
        reply.stale = true;
    else
        reply.text = std::move(text);
    return reply;
}

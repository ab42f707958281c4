#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class HttpTransport;

// The answer to one service call.
struct ServiceReply
{
    // The frame was not sent: a field held the field separator, which would have
    // changed the field count the service sees.
    bool refused = false;
    // The reply text as received; empty when no answer arrived.
    QString text;

    bool empty() const { return text.isEmpty(); }
};

// Every exchange's outcome has the reply text and the kinds Refused and NetworkFailure.
// Settles those two shared answers; false when the reply still needs the exchange's own
// judging.
template <typename Outcome> bool settleSharedReply(const ServiceReply& reply, Outcome& outcome)
{
    outcome.text = reply.text;
    if (reply.refused)
        outcome.kind = Outcome::Kind::Refused;
    else if (reply.empty())
        outcome.kind = Outcome::Kind::NetworkFailure;
    else
        return false;
    return true;
}

// Frames, digests and posts one request to a script under the service base URL and
// returns the reply text. Never raises: every transport failure is an empty reply.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent = nullptr);

    const QString& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    HttpTransport* transport() const { return m_transport; }

    QCoro::Task<ServiceReply> call(QString script, QStringList fields);
    // The avatar upload posts its own body, without a digest.
    QCoro::Task<ServiceReply> postRaw(QString script, QString body);

private:
    HttpTransport* m_transport;
    QString m_baseUrl;
};

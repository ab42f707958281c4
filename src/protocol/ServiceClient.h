#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

class HttpTransport;
struct HttpResult;

// One line per failed service exchange: script, reason, elapsed time. Never a field value.
Q_DECLARE_LOGGING_CATEGORY(lcService)

// The answer to one service call.
struct ServiceReply
{
    // The frame was not sent: a field could not arrive intact (RequestFrame::obstacle).
    bool refused = false;
    // The reply text as received; empty when no answer arrived.
    QString text;
    // The answer arrived after the sign-in it was asked under had ended (sign-out, forced
    // re-login or another sign-in): its text is dropped and nobody acts on it.
    bool stale = false;
    // Why the reply is empty ("refused frame: …", "deadline", "transfer timeout", "too large",
    // "connection: …", "empty reply", with the HTTP status when one came), or "late reply"
    // for a stale one; empty when the service answered.
    QString failure;
    // What the user is told about a refused frame.
    QString refusal = {};

    bool empty() const { return text.isEmpty(); }
};

// Frames, digests and posts one request to a script under the service base URL and
// returns the reply text. Never raises: every transport failure is an empty reply, with its
// reason in the reply and in one lcService line.
// Each call of an account exchange captures the sign-in generation when it starts; an
// answer that arrives under another generation comes back stale, whatever it says. This is
// the one place where late replies are told apart.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent = nullptr);

    const QString& baseUrl() const { return m_baseUrl; }
    HttpTransport* transport() const { return m_transport; }
    // Where the current sign-in generation comes from (none: every reply is current).
    void setGenerationSource(std::function<quint64()> source) { m_generation = std::move(source); }

    // Every script but the avatar upload signs its frame with the digest.
    enum class Framing
    {
        Digest,
        NoDigest
    };

    // Whom an exchange concerns: the signed-in account (its answer is stale once that
    // sign-in has ended), or nobody (registration, the SMS code, password recovery: judged
    // whatever sign-in happens meanwhile).
    enum class Scope
    {
        Account,
        NoAccount
    };

    // Refused, nothing sent, when a field cannot arrive intact (RequestFrame::obstacle).
    QCoro::Task<ServiceReply> call(QString script, QStringList fields,
                                   Framing framing = Framing::Digest, Scope scope = Scope::Account);
    // Posts a body as it is given; the service's own tests send frames no exchange builds.
    QCoro::Task<ServiceReply> postRaw(QString script, QString body);

private:
    quint64 currentGeneration() const { return m_generation ? m_generation() : 0; }
    QCoro::Task<ServiceReply> post(QString script, QString body, Scope scope);
    ServiceReply settle(Scope scope, quint64 askedUnder, const HttpResult& result) const;

    HttpTransport* m_transport;
    QString m_baseUrl;
    std::function<quint64()> m_generation;
};

#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

class HttpTransport;
struct HttpResult;

// One line per call: the script or page, the reason when it failed, the elapsed time. Never a
// field value. Failures are warnings and late answers information; an answered call is a
// debug line, off unless QT_LOGGING_RULES turns on "vardelo.service.debug".
Q_DECLARE_LOGGING_CATEGORY(lcService)

// The answer to one service call.
struct ServiceReply
{
    // The frame was not sent: a field could not arrive intact (RequestFrame::obstacle).
    bool refused = false;
    // The reply text as received (a service script, an outside page); empty when no answer
    // arrived.
    QString text;
    // The answer arrived after the login it was asked under had ended (logout, forced
    // re-login or another login): its text is dropped and nobody acts on it.
    bool stale = false;
    // Why the reply is empty ("refused frame: …", "deadline", "transfer timeout", "too large",
    // "connection: …", "empty reply", a file's "no file", with the HTTP status when one
    // came), or "late reply" for a stale one; empty when the service answered.
    QString failure;
    // What the user is told about a refused frame.
    QString refusal = {};
    // The bytes of a page or a file (getPage, getFile); empty when none came.
    QByteArray bytes = {};

    bool empty() const { return text.isEmpty(); }
    // Something came back: the text of a script or page, or a file's bytes.
    bool answered() const { return !text.isEmpty() || !bytes.isEmpty(); }
};

// Every call the program makes goes through here: framed, digested posts to a script under
// the service base URL (call), and plain GETs of outside pages and files (getPage, getFile:
// the carrier, QQ nickname and ID information lookups, the image code, the saved avatar).
// Never raises: every transport failure is an empty reply, with its reason in the reply.
// Each call logs one lcService line. Each call of an account captures the login generation
// when it starts; an answer that arrives under another generation comes back stale,
// whatever it says. This is the one place where late replies are told apart.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    // The longest a call may be out, all retries of its transport included (the transport's
    // overall deadline; tests shorten it on the transport).
    static constexpr int ExchangeDeadlineMs = 60000;

    // A client with a transport of its own (the program's one).
    explicit ServiceClient(QString baseUrl, QObject* parent = nullptr);
    ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent = nullptr);

    const QString& baseUrl() const { return m_baseUrl; }
    HttpTransport* transport() const { return m_transport; }
    // Where the current login generation comes from (none: every reply is current).
    void setGenerationSource(std::function<quint64()> source) { m_generation = std::move(source); }

    // Every script but the avatar upload signs its frame with the digest.
    enum class Framing
    {
        Digest,
        NoDigest
    };

    // Whom a call concerns: the logged-in account (its answer is stale once that login has
    // ended), or nobody (registration, the SMS code, password recovery and its image code:
    // judged whatever login happens meanwhile).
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
    // A GET of a page with the browser's headers: its GBK text and its bytes, whatever its
    // status. `name` is what the log calls it: the script or the page's path, never its query.
    QCoro::Task<ServiceReply> getPage(QString name, QString url, Scope scope);
    // A plain GET of a file: its bytes, none unless the status is 2xx.
    QCoro::Task<ServiceReply> getFile(QString name, QString url, Scope scope);

private:
    quint64 currentGeneration() const { return m_generation ? m_generation() : 0; }
    QCoro::Task<ServiceReply> post(QString script, QString body, Scope scope);
    // What is sent and what the answer keeps: a POST to a script and its text, a page's GET
    // and its text and bytes, a file's GET and its bytes (2xx).
    enum class Body
    {
        Text,
        Page,
        File
    };
    // Every call: the generation captured, the request, the answer settled, one log line.
    QCoro::Task<ServiceReply> send(QString name, QString url, Body body, Scope scope,
                                   QString postBody = {});
    ServiceReply settle(Scope scope, quint64 askedUnder, const HttpResult& result, Body body) const;
    static void log(const QString& name, const ServiceReply& reply, int status, qint64 elapsedMs);

    HttpTransport* m_transport;
    QString m_baseUrl;
    std::function<quint64()> m_generation;
};

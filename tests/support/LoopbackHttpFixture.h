#pragma once

#include "RecordedRequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QSslCertificate;
class QTcpServer;
class QTcpSocket;

// What the fixture answers for one path.
struct CannedResponse
{
    int status = 200;
    QList<QByteArray> headerLines; // extra lines such as "Set-Cookie: sid=abc; Path=/sub"
    QByteArray body;
    bool dropConnection = false; // close the connection instead of answering
};

// A real HTTP/1.1 server on 127.0.0.1 (port chosen by the system) that records every
// request byte for byte and answers from a table keyed by request target, falling back
// to the path without its query; anything else gets 404. Connections are kept alive;
// requests split across reads or pipelined in one read are taken apart correctly.
// The server lives in the thread of the fixture object (it may be moved to a worker
// thread); the recorded requests can be read from any thread.
class LoopbackHttpFixture : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackHttpFixture(QObject* parent = nullptr);
    ~LoopbackHttpFixture() override;

    // Starts listening; false when no port could be had.
    Q_INVOKABLE bool start();
    // The same over TLS, with a self-signed certificate for 127.0.0.1 and localhost
    // (see tlsCertificate()); call instead of start().
    bool startTls();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT/", or "https://..." after startTls()
    QString baseUrl() const;

    // The certificate startTls() serves; a client that is to trust the fixture adds it
    // to its CA certificates.
    static QSslCertificate tlsCertificate();

    void setResponse(const QByteArray& target, const CannedResponse& response);
    // A reply text, sent as GBK bytes.
    void setReplyText(const QByteArray& target, const QString& text, int status = 200);
    // Keeping every request costs memory in long runs; recording can be switched off.
    void setRecording(bool on);
    // While held, requests are recorded but not answered: the client waits as for a slow
    // service. releaseHeld() answers them (from the table as it is then), in arrival order.
    void holdReplies(bool hold);
    void releaseHeld();
    // Answers only the held request at index (in arrival order); the others stay held.
    void releaseHeldAt(qsizetype index);
    qsizetype heldCount() const { return m_held.size(); }

    QList<RecordedRequest> requests() const;
    qsizetype requestCount() const;
    int connectionCount() const;
    void clearRequests();

    // Runs the calling thread's event loop until at least count requests have arrived
    // or timeoutMs has passed; true when they arrived.
    bool waitForRequests(qsizetype count, int timeoutMs = 10000);

    // A loopback port on which nothing listens (taken and released again).
    static quint16 unusedPort();

Q_SIGNALS:
    void requestReceived();

private:
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    // Takes one complete request off the front of the buffer; false when incomplete.
    bool takeRequest(QByteArray& buffer, RecordedRequest* request) const;
    void answer(QTcpSocket* socket, const RecordedRequest& request);

    bool listen(QTcpServer* server);

    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QHash<QTcpSocket*, int> m_connectionNumbers;
    bool m_holding = false;
    QList<QPair<QPointer<QTcpSocket>, RecordedRequest>> m_held;

    mutable QMutex m_mutex; // guards everything below
    QHash<QByteArray, CannedResponse> m_responses;
    QList<RecordedRequest> m_requests;
    qsizetype m_requestCount = 0;
    int m_connectionCount = 0;
    bool m_recording = true;
};

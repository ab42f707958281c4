#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A real HTTP proxy on a free loopback port in front of a service: it forwards every request
// to the service and its answer back, except where told to lose one on the way. A lost
// reply reached the service (the order was placed) and its answer never came back; a lost
// request never reached it. Either way the client sees the connection closed without an
// answer.
class DroppingProxy : public QObject
{
    Q_OBJECT
public:
    explicit DroppingProxy(quint16 servicePort, QObject* parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QString url() const; // "http://127.0.0.1:PORT/"

    // The answers to the next count requests for script ("chongzhijiekou.php") are lost.
    void loseReplies(const QString& script, int count) { m_loseReplies[script] = count; }
    // The next count requests for script never reach the service.
    void loseRequests(const QString& script, int count) { m_loseRequests[script] = count; }
    // Requests for script the service received through the proxy.
    int forwarded(const QString& script) const { return m_forwarded.value(script); }

private:
    void readRequest(QTcpSocket* client);
    void forward(QTcpSocket* client, const QByteArray& request, const QString& script);

    quint16 m_servicePort;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QHash<QString, int> m_loseReplies;
    QHash<QString, int> m_loseRequests;
    QHash<QString, int> m_forwarded;
    // Last: its connections go (and say so) while the tables above are still there.
    QTcpServer m_server;
};

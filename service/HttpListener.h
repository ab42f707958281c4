#pragma once

#include "HttpConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;

// One listening port whose requests all go to one handler.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    // Connections beyond this many at once are closed as soon as they are accepted.
    static constexpr int MaxConnections = 256;

    HttpListener(HttpHandler handler, QObject* parent = nullptr);

    // port 0 picks any free port.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    quint16 port() const;
    QString errorString() const;

private:
    void accept();

    QTcpServer* m_server;
    HttpHandler m_handler;
    int m_open = 0;
};

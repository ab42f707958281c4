#pragma once

#include "session/core/AccountState.h"
#include "session/core/AppConfig.h"

#include <QObject>

class HttpTransport;
class ServiceClient;

// What every view needs from the core: the start-up values, the signed-in account and
// the way to the service. One per process (tests make their own).
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(AppConfig cfg, QObject* parent = nullptr);

    AppConfig config;
    // The signed-in account; changed only through its events.
    AccountState& account() { return m_account; }
    const Session& session() const { return m_account.session(); }
    HttpTransport* transport() const { return m_transport; }
    ServiceClient* client() const { return m_client; }

private:
    AccountState m_account;
    HttpTransport* m_transport;
    ServiceClient* m_client;
};

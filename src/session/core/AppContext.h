#pragma once

#include "session/core/AccountState.h"
#include "session/core/AppConfig.h"

#include <QObject>

class ServiceClient;

// What every view needs from the core: the start-up values, the logged-in account and
// the way to the service. One per process (tests make their own).
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(AppConfig cfg, QObject* parent = nullptr);

    AppConfig config;
    // The logged-in account; changed only through its events.
    AccountState& account() { return m_account; }
    const Session& session() const { return m_account.session(); }
    // Every call the program makes goes through it.
    ServiceClient* client() const { return m_client; }

private:
    AccountState m_account;
    ServiceClient* m_client;
};

#include "session/core/AppContext.h"

#include "protocol/ServiceClient.h"

AppContext::AppContext(AppConfig cfg, QObject* parent)
    : QObject(parent), config(std::move(cfg)),
      m_client(new ServiceClient(config.serviceBaseUrl, this))
{
    // Replies are judged against the login they were asked under.
    m_client->setGenerationSource([this] { return m_account.loginGeneration(); });
}

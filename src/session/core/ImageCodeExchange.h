#pragma once

#include "protocol/ServiceOutcome.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class ServiceClient;

struct ImageCodeOutcome : PageOutcome
{
    QByteArray picture; // the picture bytes as they arrived; empty when the fetch failed
};

// zhyzm.php: a plain GET (not a framed request) whose body is the picture of an image
// code. The cookie the answer sets is kept by the transport and travels with the
// following zhmm.php request, which is how the service knows which picture a typed code
// belongs to. It belongs to no login: its answer counts whoever logs in meanwhile.
class ImageCodeExchange
{
public:
    static QString script() { return QStringLiteral("zhyzm.php"); }
    static QString url(const QString& serviceBaseUrl) { return serviceBaseUrl + script(); }

    static ImageCodeOutcome judge(const ServiceReply& reply);
    static QCoro::Task<ImageCodeOutcome> run(ServiceClient& client);
};

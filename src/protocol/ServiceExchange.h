#pragma once

#include "protocol/ServiceClient.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <utility>

// Every exchange's outcome has the reply text, the stale flag and the kinds Refused and
// NetworkFailure. Settles the shared answers (a stale reply reads as an empty one, marked
// stale; a refused one carries what the user is told as its text); false when the reply
// still needs the exchange's own judging.
template <typename Outcome> bool settleSharedReply(const ServiceReply& reply, Outcome& outcome)
{
    outcome.text = reply.refused ? reply.refusal : reply.text;
    outcome.stale = reply.stale;
    if (reply.refused && !reply.stale)
        outcome.kind = Outcome::Kind::Refused;
    else if (reply.stale || reply.empty())
        outcome.kind = Outcome::Kind::NetworkFailure;
    else
        return false;
    return true;
}

// The one way an exchange talks to the service. The exchange derives from
// ServiceExchange<XExchange, XOutcome> and supplies
//     static QString script();
//     static QStringList requestFields(...);        the request's fields, in order
//     static XOutcome judge([context, ]const ServiceReply& reply);
// judge() is pure and starts with settleSharedReply. run() posts the fields to the script
// and returns what judge() makes of the reply. What judge() needs besides the reply (the
// top-up method, the price page, the query kind, the account a refresh must name) is the
// context: given to run() after the fields and handed to judge() before the reply.
// An exchange whose body goes without a digest declares
//     static constexpr ServiceClient::Framing framing = ServiceClient::Framing::NoDigest;
// and one that belongs to no sign-in (its answer counts whoever signs in meanwhile)
//     static constexpr ServiceClient::Scope scope = ServiceClient::Scope::NoAccount;
template <typename Derived, typename Outcome> class ServiceExchange
{
public:
    static constexpr ServiceClient::Framing framing = ServiceClient::Framing::Digest;
    static constexpr ServiceClient::Scope scope = ServiceClient::Scope::Account;

    template <typename... Context>
    static QCoro::Task<Outcome> run(ServiceClient& client, QStringList fields, Context... context)
    {
        return runScript(client, Derived::script(), std::move(fields), std::move(context)...);
    }

protected:
    // For an exchange that picks its script from what the user asked for.
    template <typename... Context>
    static QCoro::Task<Outcome> runScript(ServiceClient& client, QString script, QStringList fields,
                                          Context... context)
    {
        const ServiceReply reply = co_await client.call(std::move(script), std::move(fields),
                                                        Derived::framing, Derived::scope);
        co_return Derived::judge(context..., reply);
    }
};

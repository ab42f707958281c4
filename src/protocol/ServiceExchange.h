#pragma once

#include "protocol/ServiceClient.h"
#include "protocol/ServiceOutcome.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

// Every exchange's outcome derives from ServiceOutcome (the reply text, the stale flag, the
// failure reason and the shared answers) and names the shared answers Refused and
// NetworkFailure in its own Kind. Settles the shared answers (a stale reply reads as an empty
// one, marked stale; a refused one carries what the user is told as its text); false when
// the reply still needs the exchange's own judging.
template <typename Outcome> bool settleSharedReply(const ServiceReply& reply, Outcome& outcome)
{
    static_assert(std::is_base_of_v<ServiceOutcome, Outcome>,
                  "an exchange's outcome derives from ServiceOutcome");
    if (!outcome.settle(reply))
        return false;
    outcome.kind = outcome.shared == ServiceOutcome::Shared::Refused
                       ? Outcome::Kind::Refused
                       : Outcome::Kind::NetworkFailure;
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
// An exchange that picks its script from what the user asked for declares
//     static QString script(context...);            (the credit transfer's direction)
// and gets the context there; judge() then takes the reply alone when it needs no more.
// An exchange whose body goes without a digest declares
//     static constexpr ServiceClient::Framing framing = ServiceClient::Framing::NoDigest;
// and one that belongs to no login (its answer counts whoever logs in meanwhile)
//     static constexpr ServiceClient::Scope scope = ServiceClient::Scope::NoAccount;
template <typename Derived, typename Outcome> class ServiceExchange
{
public:
    static constexpr ServiceClient::Framing framing = ServiceClient::Framing::Digest;
    static constexpr ServiceClient::Scope scope = ServiceClient::Scope::Account;

    template <typename... Context>
    static QCoro::Task<Outcome> run(ServiceClient& client, QStringList fields, Context... context)
    {
        QString script = scriptFor(context...);
        const ServiceReply reply = co_await client.call(std::move(script), std::move(fields),
                                                        Derived::framing, Derived::scope);
        if constexpr (requires { Derived::judge(context..., reply); })
            co_return Derived::judge(context..., reply);
        else
            co_return Derived::judge(reply);
    }

private:
    template <typename... Context> static QString scriptFor(const Context&... context)
    {
        if constexpr (requires { Derived::script(context...); })
            return Derived::script(context...);
        else
            return Derived::script();
    }
};

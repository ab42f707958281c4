#pragma once

#include "protocol/ServiceClient.h"

#include <QString>

// What every outcome of a call holds besides its own reply forms: the text, the stale flag,
// why no answer came, and which of the answers every call shares it was. Each exchange's
// outcome derives from it and keeps its own Kind, which names the shared forms too
// (Refused, NetworkFailure), so a handler's switch still sees every form.
struct ServiceOutcome
{
    enum class Shared
    {
        None,          // the service answered: the exchange's own judging says what
        Refused,       // a field could not arrive intact; nothing was sent
        NetworkFailure // no answer (or one under another login: see stale)
    };

    Shared shared = Shared::NetworkFailure;
    // The reply text; for a refused frame, what the user is told.
    QString text;
    // The reply came back under another login than its request's: dropped unseen.
    bool stale = false;
    // Why no answer came (ServiceReply::failure); empty when one did.
    QString failure;

    // Takes the shared part of the reply: a stale reply reads as an empty one, marked
    // stale; a refused one carries what the user is told as its text. True when the reply
    // was one of the shared answers, false when it still needs the exchange's own judging.
    bool settle(const ServiceReply& reply)
    {
        text = reply.refused ? reply.refusal : reply.text;
        stale = reply.stale;
        failure = reply.failure;
        if (reply.refused)
            shared = Shared::Refused;
        else if (reply.stale || !reply.answered())
            shared = Shared::NetworkFailure;
        else
            shared = Shared::None;
        return shared != Shared::None;
    }
};

// The outcome of a plain GET (an outside page, a file): answered or not. A GET sends no
// frame, so it is never Refused; the kind is there for the shared settling.
struct PageOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,
        NetworkFailure,
        Answered
    };
    Kind kind = Kind::NetworkFailure;
};

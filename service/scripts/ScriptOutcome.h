#pragma once

#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// What a service script answers, plus what the request log says about it.
struct ScriptOutcome
{
    QString reply;   // the text sent back (GBK on the wire)
    QString account; // account named by the request, for the log
    QString note;    // short outcome for the log; the reply's first field when empty
    // A long reply written straight in GBK, line by line (the records query), so that it is
    // never held as one UTF-16 text too; `reply` is then empty and `note` is set.
    QByteArray gbkReply{};
    // The demo triggers of a slow or a lost answer (HttpResponse::holdFor, ::lost).
    std::chrono::milliseconds holdFor{0};
    bool lost = false;

    // The reply as text, whichever form it was built in.
    QString text() const { return gbkReply.isEmpty() ? reply : GbkText::decode(gbkReply); }

    // A reply of several fields, joined by the frame's field separator.
    static QString joined(const QStringList& fields)
    {
        return fields.join(RequestFrame::separator());
    }
};

#pragma once

#include "protocol/RequestFrame.h"

#include <QString>
#include <QStringList>

// What a service script answers, plus what the request log says about it.
struct ScriptOutcome
{
    QString reply;   // the text sent back (GBK on the wire)
    QString account; // account named by the request, for the log
    QString note;    // short outcome for the log; the reply's first field when empty

    // A reply of several fields, joined by the frame's field separator.
    static QString joined(const QStringList& fields)
    {
        return fields.join(RequestFrame::separator());
    }
};

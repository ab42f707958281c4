#pragma once

#include <QString>

// What a service script answers, plus what the request log says about it.
struct ScriptOutcome
{
    QString reply;   // the text sent back (GBK on the wire)
    QString account; // account named by the request, for the log
    QString note;    // short outcome for the log; the reply's first field when empty
};

#pragma once

#include <QtGlobal>

// The bounds every listener of the demo service keeps, so that slow, flooding or
// non-reading clients cannot take it over. Tests set small values.
struct HttpLimits
{
    qsizetype maxHeadBytes = 16 * 1024;
    qsizetype maxBodyBytes = 1024 * 1024;
    int maxHeaderLines = 100;
    // A kept-alive connection that sends nothing for this long is closed.
    int idleTimeoutMs = 60000;
    // From the first byte of a request until its head is complete, and until its body is.
    int headDeadlineMs = 10000;
    int requestDeadlineMs = 60000;
    // While more reply bytes than this wait to be sent, no further request is read.
    qsizetype maxPendingOutput = 1024 * 1024;
    // Bytes held for all connections of a port together (unread request bytes and unsent
    // reply bytes). A connection stops reading requests once its unsent replies pass its
    // share of this (this over the open connections, at most maxPendingOutput); when the
    // total passes it, the connection holding most is closed.
    qsizetype maxBufferedBytes = 32 * 1024 * 1024;
    // Open connections in all and per peer address. When a new connection would pass
    // either, the one that has gone longest without completing a request makes room.
    int maxConnections = 256;
    int maxConnectionsPerAddress = 32;
    // Work handed to the query workers (long read-only queries). Before it starts, a job
    // reserves this many reply bytes of maxBufferedBytes, held until its reply is queued
    // (the reply counts then); jobs queued or running are capped per peer address and in
    // all. A connection whose job gets no room reads nothing until it does.
    qsizetype workReservation = 2 * 1024 * 1024;
    int maxQueuedWorkPerAddress = 2;
    int maxQueuedWork = 8;
};

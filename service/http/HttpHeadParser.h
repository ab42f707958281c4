#pragma once

#include "http/HttpLimits.h"
#include "http/HttpRequest.h"

#include <QByteArray>
#include <QString>

// Reads one HTTP/1.0 or 1.1 request head from the front of a receive buffer. Bodies must
// come with Content-Length; chunked bodies are refused.
class HttpHeadParser
{
public:
    enum class Status
    {
        Incomplete,
        Ready,
        Failed
    };

    struct Result
    {
        Status status = Status::Incomplete;
        HttpRequest request;      // Ready: everything but the body
        qsizetype bodyLength = 0; // Ready: Content-Length
        bool expectsContinue = false;
        int errorStatus = 0; // Failed: the HTTP status to answer with
        QString errorText;   // Failed: the text of that answer
    };

    // Consumes the head (and blank lines before it) from buffer when it is complete.
    static Result parse(QByteArray& buffer, const HttpLimits& limits);
};

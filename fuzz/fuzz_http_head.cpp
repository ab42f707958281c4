// The demo service's HTTP request reader, fed a receive buffer as a client might send it.

#include "FuzzInput.h"

#include "http/HttpHeadParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HttpLimits limits;
    limits.maxHeadBytes = 2048;
    limits.maxBodyBytes = 4096;
    limits.maxHeaderLines = 20;

    QByteArray buffer = FuzzInput::bytes(data, size);
    // Pipelined requests: read heads (and skip bodies) until the buffer runs dry.
    for (int round = 0; round < 64; ++round) {
        const qsizetype before = buffer.size();
        const HttpHeadParser::Result result = HttpHeadParser::parse(buffer, limits);
        FuzzInput::require(buffer.size() <= before);
        if (result.status != HttpHeadParser::Status::Ready)
            break;
        FuzzInput::require(result.request.path.startsWith(QLatin1Char('/')));
        FuzzInput::require(result.bodyLength >= 0 && result.bodyLength <= limits.maxBodyBytes);
        result.request.queryValue(QStringLiteral("mobilenum"));
        result.request.header("Connection");
        if (buffer.size() < result.bodyLength)
            break;
        buffer.remove(0, result.bodyLength);
    }
    return 0;
}

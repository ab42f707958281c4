/*
 * Answers the ID-number page and any /tools/ path. ID lookups are logged with at most 24
 * characters of the number and whether it is well-formed. Other paths get nullopt, so later
 * handlers run.
 */
#include "outside/VerifyOutsidePages.h"

#include "data/IdNumber.h"
#include "http/RequestLog.h"
#include "outside/IdInfoPage.h"
#include "outside/ToolPages.h"

std::optional<HttpResponse> VerifyOutsidePages::handle(const HttpRequest& request)
{
    if (request.path == IdInfoPage::path()) {
        const QString number = IdInfoPage::gbkQueryValue(request.query, "userid");
        RequestLog::write(
            QStringLiteral("outside"), QStringLiteral("idsearch ") + number.left(24), {},
            IdNumber(number).isValid() ? QStringLiteral("found") : QStringLiteral("malformed"));
        return HttpResponse::bytes(IdInfoPage::pageFor(number), "text/html; charset=gbk");
    }
    if (ToolPages::serves(request.path))
        return ToolPages::handle(request.path, request.query);
    return std::nullopt;
}

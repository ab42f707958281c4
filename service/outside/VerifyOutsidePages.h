#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <optional>

// The outside pages of the verification and web tool features: the ID-number information
// page (IdInfoPage) and the web tool pages (ToolPages). Nothing for any other path.
class VerifyOutsidePages
{
public:
    static std::optional<HttpResponse> handle(const HttpRequest& request);
};

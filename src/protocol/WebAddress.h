#pragma once

#include <QString>

// The one rule for addresses handed to the web browser or drawn as a payment code: only
// http and https addresses with a host pass. Anything else (another scheme, a plain text
// such as a refusal, an address without a host) could start a program or mislead the user.
class WebAddress
{
public:
    // An absolute http or https address with a host, in strict form.
    static bool isWebAddress(const QString& text);
    // An address typed without any scheme ("www.x.com", "shop.example.com:8080/a") read as
    // http; a text that names a scheme of its own (also "mailto:" or "javascript:") is kept
    // as it is, so the rule above still judges it.
    static QString withDefaultScheme(const QString& text);
};

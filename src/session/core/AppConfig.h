#pragma once

#include <QString>

// Start-up values: fixed for the life of the process. The addresses have build-time
// defaults; the user's settings file (settingsPath(), section [service]: ServiceUrl,
// FileUrl, MobileInfoUrl, QqPortraitUrl, IdInfoUrl, SiteUrl, ToolsUrl) overrides them, and
// the environment overrides both (VARDELO_SERVICE_URL, VARDELO_FILE_URL, VARDELO_MOBINFO_URL,
// VARDELO_QQPORTRAIT_URL, VARDELO_IDINFO_URL, VARDELO_SITE_URL, VARDELO_TOOLS_URL).
struct AppConfig
{
    QString clientVersion = QStringLiteral("2.35");
    QString serviceBaseUrl; // ends with "/"
    QString fileBaseUrl;    // ends with "/"
    // Origins (scheme, host, port) of the outside services; fixed paths are appended.
    QString mobileInfoOrigin;
    QString qqPortraitOrigin;
    QString idInfoOrigin;
    QString siteOrigin;
    QString toolsOrigin;

    static AppConfig fromEnvironment();
    // The user's file of service addresses: vardelo.ini in the user's configuration folder
    // (~/.config/Vardelo). Read only; the program never writes it.
    static QString settingsPath();
};

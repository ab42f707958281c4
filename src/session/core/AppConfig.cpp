/*
 * Builds the start-up configuration by looking up each address first in the environment, then in
 * the user's INI file, then in a build-time default. It also normalizes the ending slash: base
 * URLs gain one, and origins lose all of theirs.
 */
#include "session/core/AppConfig.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The environment variable, else the user's setting, else the built-in value.
QString setting(const QProcessEnvironment& env, const QSettings& user, const char* name,
                const char* key, const QString& fallback)
{
    // Values are trimmed, so a variable holding only spaces counts as unset and the next source is
    // tried.
    const QString value = env.value(QString::fromLatin1(name)).trimmed();
    if (!value.isEmpty())
        return value;
    const QString set =
        user.value(QStringLiteral("service/") + QLatin1String(key)).toString().trimmed();
    return set.isEmpty() ? fallback : set;
}

QString withSlash(QString url)
{
    // Adds at most one slash: "a/b" becomes "a/b/", and "a/b/" stays as it is.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString withoutSlash(QString url)
{
    // Removes every trailing slash, so "a//" becomes "a".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QString AppConfig::settingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vardelo/vardelo.ini"));
}

AppConfig AppConfig::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QSettings user(settingsPath(), QSettings::IniFormat);
    // All five outside origins share this one build-time default.
    const QString outside = QStringLiteral(VARDELO_DEFAULT_OUTSIDE_ORIGIN);
    AppConfig config;
    config.serviceBaseUrl = withSlash(setting(env, user, "VARDELO_SERVICE_URL", "ServiceUrl",
                                              QStringLiteral(VARDELO_DEFAULT_SERVICE_URL)));
    config.fileBaseUrl = withSlash(setting(env, user, "VARDELO_FILE_URL", "FileUrl",
                                           QStringLiteral(VARDELO_DEFAULT_FILE_URL)));
    config.mobileInfoOrigin =
        withoutSlash(setting(env, user, "VARDELO_MOBINFO_URL", "MobileInfoUrl", outside));
    config.qqPortraitOrigin =
        withoutSlash(setting(env, user, "VARDELO_QQPORTRAIT_URL", "QqPortraitUrl", outside));
    config.idInfoOrigin =
        withoutSlash(setting(env, user, "VARDELO_IDINFO_URL", "IdInfoUrl", outside));
    config.siteOrigin = withoutSlash(setting(env, user, "VARDELO_SITE_URL", "SiteUrl", outside));
    config.toolsOrigin = withoutSlash(setting(env, user, "VARDELO_TOOLS_URL", "ToolsUrl", outside));
    return config;
}

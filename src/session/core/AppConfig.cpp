#include "session/core/AppConfig.h"

#include <QProcessEnvironment>

namespace {

QString setting(const QProcessEnvironment& env, const char* name, const QString& fallback)
{
    const QString value = env.value(QString::fromLatin1(name)).trimmed();
    return value.isEmpty() ? fallback : value;
}

QString withSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString withoutSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

AppConfig AppConfig::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString outside = QStringLiteral(VARDELO_DEFAULT_OUTSIDE_ORIGIN);
    AppConfig config;
    config.serviceBaseUrl =
        withSlash(setting(env, "VARDELO_SERVICE_URL", QStringLiteral(VARDELO_DEFAULT_SERVICE_URL)));
    config.fileBaseUrl =
        withSlash(setting(env, "VARDELO_FILE_URL", QStringLiteral(VARDELO_DEFAULT_FILE_URL)));
    config.mobileInfoOrigin = withoutSlash(setting(env, "VARDELO_MOBINFO_URL", outside));
    config.qqPortraitOrigin = withoutSlash(setting(env, "VARDELO_QQPORTRAIT_URL", outside));
    config.idInfoOrigin = withoutSlash(setting(env, "VARDELO_IDINFO_URL", outside));
    config.siteOrigin = withoutSlash(setting(env, "VARDELO_SITE_URL", outside));
    config.toolsOrigin = withoutSlash(setting(env, "VARDELO_TOOLS_URL", outside));
    return config;
}

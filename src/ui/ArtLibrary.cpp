/*
 * Turns picture names into pixmaps. Built-in SVG or bitmap resources are rendered at the screen's
 * pixel ratio and cached by name, size and ratio. Skin files are looked up among the program's
 * files on every call, densest copy first, with a built-in picture as fallback. Sizes asked for
 * are device-independent and the pixmaps carry the ratio, so a 20×20 request on a ratio-2 screen
 * holds 40×40 pixels and draws as 20×20.
 */
#include "ArtLibrary.h"

#include "VardeloArt.h"
#include "base/ProgramFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtMath>

namespace {

bool hasSuffix(const QString& name)
{
    return !QFileInfo(name).suffix().isEmpty();
}

QPixmap renderSvg(const QString& path, QSize size, qreal ratio)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // With no size asked for, the SVG's own size is used; a file that declares none gives a null
    // pixmap.
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return {};

    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter ends with this block, before the image is given its ratio and turned into a
        // pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

QPixmap loadBitmap(const QString& path, QSize size, qreal ratio)
{
    QImage image(path);
    if (image.isNull())
        return {};
    // The bitmap is scaled, ignoring its aspect, only when its pixels differ from what the size
    // needs at this ratio. With no size it keeps its pixels at ratio 1, so it draws at its own
    // size.
    if (!size.isEmpty() && image.size() != size * ratio)
        image = image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (size.isEmpty())
        ratio = 1.0;
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace

qreal ArtLibrary::screenRatio()
{
    // Before the application object exists there is no screen to ask, so 1.0 is used.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap ArtLibrary::atScreenDensity(const QImage& image, QSize size, Qt::AspectRatioMode mode)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal ratio = screenRatio();
    QImage scaled = image.scaled(size * ratio, mode, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(scaled));
}

QString ArtLibrary::resourcePath(const QString& name)
{
    vardeloInitArt();
    return hasSuffix(name) ? QStringLiteral(":/art/") + name
                           : QStringLiteral(":/art/") + name + QStringLiteral(".svg");
}

QPixmap ArtLibrary::pixmap(const QString& name, QSize size)
{
    // Rendered pictures live in Qt's pixmap cache, which goes with the application.
    const qreal ratio = screenRatio();
    // The ratio is part of the key, for example "art|nav_user|24x24|2", so a screen of another
    // density renders a new copy.
    const QString key =
        QStringLiteral("art|%1|%2x%3|%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    const QPixmap result = render(name, size);
    // A missing or unreadable picture is not cached, so it is looked up again on the next call.
    if (!result.isNull())
        QPixmapCache::insert(key, result);
    return result;
}

QPixmap ArtLibrary::render(const QString& name, QSize size)
{
    const QString path = resourcePath(name);
    if (!QFile::exists(path))
        return {};
    const qreal ratio = screenRatio();
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
               ? renderSvg(path, size, ratio)
               : loadBitmap(path, size, ratio);
}

QIcon ArtLibrary::icon(const QString& name)
{
    const QString path = resourcePath(name);
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}

QByteArray ArtLibrary::bytes(const QString& resourceFileName)
{
    QFile file(resourcePath(resourceFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString ArtLibrary::skinPath(const QString& fileName)
{
    return ProgramFiles::locate(fileName);
}

QPixmap ArtLibrary::skin(const QString& fileName, QSize size, const QString& fallback)
{
    const qreal ratio = screenRatio();
    QPixmap picture;
    // The densest copy the screen can use first ("name@3x.png", "name@2x.png"), then the
    // file itself; each is scaled to the device pixels the size takes.
    const QFileInfo info(fileName);
    // "btn_down.png" gives the stem "btn_down" and "skins/btn_down.png" gives "skins/btn_down", so
    // a denser copy is sought beside the file.
    const QString stem = info.path() == QLatin1String(".")
                             ? info.completeBaseName()
                             : info.path() + QLatin1Char('/') + info.completeBaseName();
    // At ratio 1.5 the loop tries "@2x" and then the file itself; at ratio 1 it tries only the
    // file. A copy that exists but fails to load passes on to the next density.
    for (int density = qCeil(ratio); density >= 1 && picture.isNull(); --density) {
        const QString name =
            density == 1 ? fileName
                         : QStringLiteral("%1@%2x.%3").arg(stem).arg(density).arg(info.suffix());
        const QString path = ProgramFiles::locate(name);
        if (QFileInfo::exists(path))
            picture = loadBitmap(path, size, ratio);
    }
    if (picture.isNull() && !fallback.isEmpty())
        picture = pixmap(fallback, size);
    return picture;
}

#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The client's built-in pictures.
//
// Pictures are SVG resources under ":/art/" named by their base name ("splash",
// "nav_user", "button_login_hover"); pixmap() renders one at the size asked for,
// or at its own size, sharp on high-density screens. A name with a suffix
// ("default_avatar.gif") names a bitmap resource instead. bytes() hands out a
// resource file unchanged (the GIF default avatar, whose bytes the session keeps).
// skinPath() finds the skin files among the program's own files (ProgramFiles); skin()
// loads one at a size and the screen's density, preferring a denser copy beside it
// ("btn_down@2x.png") on a high-density screen.
//
// Results are cached; use from the user-interface thread.
class ArtLibrary
{
public:
    static QPixmap pixmap(const QString& name, QSize size = {});
    // As pixmap(), but not kept in the cache: for a large picture shown once (the splash),
    // which would otherwise stay in memory for the rest of the run.
    static QPixmap render(const QString& name, QSize size = {});
    static QIcon icon(const QString& name);
    static QByteArray bytes(const QString& resourceFileName);
    static QString skinPath(const QString& fileName);
    // The skin file at size (device-independent pixels) and the screen's pixel ratio, or
    // the built-in picture fallback when the file is missing or unreadable (null when
    // fallback is empty). Read from disk on every call: the user may replace the files.
    static QPixmap skin(const QString& fileName, QSize size, const QString& fallback = QString());

    // A picture from elsewhere (an avatar, a code picture) scaled smoothly to size at the
    // screen's pixel ratio; null for a null image.
    static QPixmap atScreenDensity(const QImage& image, QSize size,
                                   Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
    static qreal screenRatio();

    // ":/art/<name>.svg" for a base name, ":/art/<name>" for a name with a suffix.
    static QString resourcePath(const QString& name);
};

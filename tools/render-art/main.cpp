// vardelo_render_art: renders one SVG picture into a bitmap file at build time.
//
//   vardelo_render_art <input.svg> <output.png|jpg|gif> [WIDTHxHEIGHT]
//                      [--matte #rrggbb] [--quality N]
//
// Without a size the picture's own size is used. JPEG output is flattened
// over the matte colour (white by default); GIF output keeps full
// transparency and blends partial transparency over the matte.

#include "GifWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

// The offscreen platform complains about a missing runtime folder on build
// machines; that note says nothing about the picture, so keep the build quiet.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    QTextStream(stderr) << message << '\n';
}

int fail(const QString& message)
{
    QTextStream(stderr) << "vardelo_render_art: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);

    QStringList positional;
    QColor matte(Qt::white);
    int quality = 92;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--matte") && i + 1 < args.size()) {
            matte = QColor(args[++i]);
            if (!matte.isValid())
                return fail(QStringLiteral("bad matte colour"));
        } else if (args[i] == QLatin1String("--quality") && i + 1 < args.size()) {
            quality = args[++i].toInt();
        } else {
            positional.append(args[i]);
        }
    }
    if (positional.size() < 2 || positional.size() > 3)
        return fail(QStringLiteral("usage: vardelo_render_art <input.svg> <output> [WxH] [--matte "
                                   "#rrggbb] [--quality N]"));

    QSvgRenderer renderer(positional[0]);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read ") + positional[0]);

    QSize size = renderer.defaultSize();
    if (positional.size() == 3) {
        static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
        const auto match = pattern.match(positional[2]);
        if (!match.hasMatch())
            return fail(QStringLiteral("bad size ") + positional[2]);
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    if (size.isEmpty())
        return fail(QStringLiteral("empty picture size"));

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }

    const QString output = positional[1];
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix == QLatin1String("gif")) {
        QFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(GifWriter::encode(image, matte)) < 0)
            return fail(QStringLiteral("cannot write ") + output);
        return 0;
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        QImage flat(size, QImage::Format_RGB32);
        flat.fill(matte);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        if (!flat.save(output, "JPG", quality))
            return fail(QStringLiteral("cannot write ") + output);
        return 0;
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG"))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}

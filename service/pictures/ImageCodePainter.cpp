/*
 * Renders a short code as a PNG picture without any font. Each character is looked up in a table
 * of polyline strokes on a 4 by 6 grid, then scaled, shifted and turned. The characters are drawn
 * over a two-colour gradient with noise curves and dots, and one line is drawn across them. One
 * QRandomGenerator, seeded by the caller, makes every random choice, so the same code and seed
 * always give the same picture. alphabet() lists the characters to draw codes from, and png()
 * skips any character that has no glyph.
 */
#include "pictures/ImageCodePainter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRandomGenerator>

namespace {

using Stroke = QList<QPointF>;

// Each glyph as strokes on a grid 4 units wide and 6 high, y downwards.
const QHash<QChar, QList<Stroke>>& glyphs()
{
    // Built once, on the first call, as a function-local static. Keys are upper-case, and png()
    // upper-cases each character before the lookup. Each stroke is an open polyline; a closed
    // outline, such as the one for '8', repeats its first point at the end.
    static const QHash<QChar, QList<Stroke>> table = {
        {u'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}}},
        {u'3',
         {{{0, 0.5}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1.5, 3}},
          {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5.5}}}},
        {u'4', {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}}},
        {u'5', {{{4, 0}, {0.5, 0}, {0, 3}, {3, 2.6}, {4, 3.6}, {4, 5}, {3, 6}, {1, 6}, {0, 5.4}}}},
        {u'6',
         {{{3.6, 0.4},
           {2.5, 0},
           {1, 0.5},
           {0, 2.5},
           {0, 5},
           {1, 6},
           {3, 6},
           {4, 5},
           {4, 4},
           {3, 3},
           {1, 3},
           {0, 4}}}},
        {u'7', {{{0, 0}, {4, 0}, {1.5, 6}}}},
        {u'8',
         {{{1, 0},
           {3, 0},
           {4, 1},
           {4, 2},
           {3, 3},
           {1, 3},
           {0, 4},
           {0, 5},
           {1, 6},
           {3, 6},
           {4, 5},
           {4, 4},
           {3, 3},
           {1, 3},
           {0, 2},
           {0, 1},
           {1, 0}}}},
        {u'9',
         {{{4, 2},
           {3, 3},
           {1, 3},
           {0, 2},
           {0, 1},
           {1, 0},
           {3, 0},
           {4, 1},
           {4, 3.5},
           {3, 5.5},
           {1.5, 6},
           {0.4, 5.6}}}},
        {u'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.9, 3.8}, {3.1, 3.8}}}},
        {u'C', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}}},
        {u'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {u'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {u'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {u'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.6}}, {{1.4, 2.4}, {4, 6}}}},
        {u'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {u'M', {{{0, 6}, {0, 0}, {2, 3.5}, {4, 0}, {4, 6}}}},
        {u'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {u'P', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
        {u'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {u'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {u'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
        {u'V', {{{0, 0}, {2, 6}, {4, 0}}}},
        {u'W', {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}},
        {u'X', {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {u'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
    };
    return table;
}

} // namespace

QString ImageCodePainter::alphabet()
{
    // Each of these 25 characters has an entry in glyphs(), so a code drawn from this alphabet
    // never loses a character in png().
    return QStringLiteral("23456789ACEFHKLMNPRTUVWXY");
}

QByteArray ImageCodePainter::png(const QString& code, quint32 seed)
{
    // Every between() and colour() call takes the next values from this sequence in a fixed order.
    // Adding, removing or reordering a draw changes the picture a given seed produces.
    QRandomGenerator random(seed);
    // Maps generateDouble(), which lies in [0, 1), onto [low, high). For example, between(2.4,
    // 2.9) gives 2.4 + r * 0.5.
    auto between = [&random](double low, double high) {
        return low + random.generateDouble() * (high - low);
    };
    // bounded(low, high) excludes high, so colour(225, 250) gives each channel a value from 225 to
    // 249.
    auto colour = [&random](int low, int high) {
        return QColor(random.bounded(low, high), random.bounded(low, high),
                      random.bounded(low, high));
    };

    // The image starts uninitialised; the opaque gradient fill below covers every pixel before
    // anything else is drawn.
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    {
        // The painter lives only inside this block. It is destroyed, and painting ends, before
        // image.save() reads the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, Width, Height);
        ground.setColorAt(0, colour(225, 250));
        ground.setColorAt(1, colour(225, 250));
        painter.fillRect(image.rect(), ground);

        // Noise behind the characters.
        for (int i = 0; i < 5; ++i) {
            painter.setPen(QPen(colour(150, 210), between(0.8, 1.6)));
            // Each noise curve starts within 20 px of the left edge and ends between x = 94 and
            // the right edge, so it crosses most of the width.
            QPainterPath curve(QPointF(between(0, 20), between(0, Height)));
            curve.cubicTo(QPointF(between(20, 60), between(0, Height)),
                          QPointF(between(50, 90), between(0, Height)),
                          QPointF(between(94, Width), between(0, Height)));
            painter.drawPath(curve);
        }
        for (int i = 0; i < 60; ++i) {
            painter.setPen(QPen(colour(120, 220), between(1.0, 2.0)));
            painter.drawPoint(QPointF(between(0, Width), between(0, Height)));
        }

        // The 12 px margin (6 px each side) is left out, and the rest is split evenly. With 4
        // characters, (114 - 12) / 4 = 25.5 px per cell. qMax keeps an empty code from dividing by
        // zero, and the loop then draws nothing.
        const double cell = double(Width - 12) / qMax<qsizetype>(code.size(), 1);
        for (qsizetype i = 0; i < code.size(); ++i) {
            const auto glyph = glyphs().constFind(code.at(i).toUpper());
            // An unknown character is skipped but keeps its cell, so a gap appears where it would
            // be.
            if (glyph == glyphs().constEnd())
                continue;
            // These scale the 4 by 6 grid. A glyph is 4 * unitX = 9.6 to 11.6 px wide and 6 *
            // unitY = 25.8 to 30 px high.
            const double unitX = between(2.4, 2.9);
            const double unitY = between(4.3, 5.0);
            painter.save();
            // Moves to the centre of cell i, plus a little jitter. For example, character 1 of 4
            // sits at 6 + 25.5 * 1.5 = 44.25 px, and vertically at 24.5 ± 2.5 px.
            painter.translate(6 + cell * (double(i) + 0.5) + between(-1.5, 1.5),
                              Height / 2.0 + between(-2.5, 2.5));
            painter.rotate(between(-18, 18));
            // Applied after the rotation, this shift moves the glyph back by half its size (2
            // units across, 3 down). The glyph therefore turns about its own centre, not its
            // corner.
            painter.translate(-2 * unitX, -3 * unitY);
            painter.setPen(QPen(colour(20, 110), between(2.0, 2.6), Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
            for (const Stroke& stroke : glyph.value()) {
                // stroke.first() needs a non-empty stroke, which every table entry has. Each grid
                // point is scaled by unitX and unitY into pixels.
                QPainterPath path(QPointF(stroke.first().x() * unitX, stroke.first().y() * unitY));
                for (qsizetype p = 1; p < stroke.size(); ++p)
                    path.lineTo(stroke.at(p).x() * unitX, stroke.at(p).y() * unitY);
                painter.drawPath(path);
            }
            // Undoes this character's translation, rotation and pen, so the next character starts
            // from the plain image coordinates.
            painter.restore();
        }

        // One line across the characters.
        painter.setPen(QPen(colour(60, 140), 1.2));
        // The two ends get separate heights between 14 and 35, so the line usually slopes across
        // the characters.
        painter.drawLine(QPointF(0, between(14, 35)), QPointF(Width, between(14, 35)));
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, so the PNG data is in bytes once save() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

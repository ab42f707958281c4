/*
 * Turns a QImage into a single-frame GIF89a byte stream. encode flattens alpha, counts distinct
 * opaque colours, and keeps them as the palette or reduces them by median cut. It then maps each
 * pixel to a palette index and writes the header, colour table, optional transparency block, image
 * descriptor and LZW data. compress produces that data through BitPacker, which packs codes least
 * significant bit first. medianCut reorders only its own copy of the colour list.
 */
#include "GifWriter.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace {

// One distinct opaque colour and the number of pixels that have it.
struct ColourCount
{
    QRgb colour;
    qint64 count;
};

// Half-open range [begin, end) into the colour list that medianCut sorts in place; boxes never
// overlap and together cover the list.
struct Box
{
    int begin;
    int end;
};

// Channel 0 is red, 1 is green, and any other value is blue.
int channel(QRgb c, int which)
{
    switch (which) {
    case 0:
        return qRed(c);
    case 1:
        return qGreen(c);
    default:
        return qBlue(c);
    }
}

// Widest channel of the colours in [begin, end) and its range.
std::pair<int, int> widestChannel(const QList<ColourCount>& colours, const Box& box)
{
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    for (int i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int v = channel(colours[i].colour, c);
            lo[c] = std::min(lo[c], v);
            hi[c] = std::max(hi[c], v);
        }
    }
    int best = 0;
    for (int c = 1; c < 3; ++c) {
        if (hi[c] - lo[c] > hi[best] - lo[best])
            best = c;
    }
    return {best, hi[best] - lo[best]};
}

// Repeatedly splits the box whose widest channel spans the most, at the pixel-weighted median
// along that channel. It stops at maxColours boxes or when no box can be split. An empty colour
// list yields an empty palette.
QList<QRgb> medianCut(QList<ColourCount> colours, int maxColours)
{
    QList<Box> boxes{{0, int(colours.size())}};
    while (boxes.size() < maxColours) {
        int pick = -1;
        int pickRange = 0;
        int pickChannel = 0;
        for (int b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            const auto [ch, range] = widestChannel(colours, boxes[b]);
            if (range > pickRange) {
                pick = b;
                pickRange = range;
                pickChannel = ch;
            }
        }
        // Every remaining box holds one colour, so further splits are impossible.
        if (pick < 0)
            break;
        Box box = boxes[pick];
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [pickChannel](const ColourCount& a, const ColourCount& b) {
                      return channel(a.colour, pickChannel) < channel(b.colour, pickChannel);
                  });
        qint64 total = 0;
        for (int i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        qint64 running = 0;
        // Both halves stay non-empty because split ranges from begin+1 to end-1. For counts 1, 1,
        // 8, the running total never reaches half of 10 before the loop stops, giving halves {1,
        // 1} and {8}.
        int split = box.begin + 1;
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[pick] = {box.begin, split};
        boxes.append({split, box.end});
    }

    // Each entry is the count-weighted mean of its box, truncated toward zero.
    QList<QRgb> palette;
    for (const Box& box : boxes) {
        qint64 r = 0;
        qint64 g = 0;
        qint64 b = 0;
        qint64 n = 0;
        for (int i = box.begin; i < box.end; ++i) {
            r += qRed(colours[i].colour) * colours[i].count;
            g += qGreen(colours[i].colour) * colours[i].count;
            b += qBlue(colours[i].colour) * colours[i].count;
            n += colours[i].count;
        }
        if (n > 0)
            palette.append(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    return palette;
}

// Uses squared RGB distance, which is at most 3·255² and fits in an int; on a tie the first index
// wins.
int nearest(const QList<QRgb>& palette, QRgb c)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(c);
        const int dg = qGreen(palette[i]) - qGreen(c);
        const int db = qBlue(palette[i]) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Writes a 16-bit value low byte first, as GIF stores its integers.
void appendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker
{
public:
    void put(int code, int width)
    {
        // At most 7 bits are pending and a code is at most 12 bits wide, so the shifted code fits
        // in 32 bits.
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xff));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    // Pads the last partial byte with zero high bits.
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xff));
        m_buffer = 0;
        m_bits = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

} // namespace

// LZW encoder for GIF. With minCodeSize 2, clear is 4, end is 5, new codes start at 6, and the
// first width is 3 bits. Single-byte strings use their own index as their code.
QByteArray GifWriter::compress(const QByteArray& indices, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    constexpr int maxCode = 4095;

    BitPacker packer;
    QHash<quint32, int> table; // (prefix code << 8 | next byte) -> code
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;

    packer.put(clearCode, width);
    if (indices.isEmpty()) {
        packer.put(endCode, width);
        return packer.finish();
    }

    // Only pairs of prefix code and byte go into the table; the first pixel starts the current
    // string.
    int prefix = quint8(indices[0]);
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const quint8 byte = quint8(indices[i]);
        const quint32 key = (quint32(prefix) << 8) | byte;
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        packer.put(prefix, width);
        // Once code 4095 is assigned, the next miss emits a clear at the current width and
        // restarts the table and width.
        if (nextCode <= maxCode) {
            table.insert(key, nextCode);
            // The decoder widens its codes once the next code it would assign
            // no longer fits; mirror that here.
            if (nextCode == (1 << width) && width < 12)
                ++width;
            // For example, at width 3 assigning code 8 raises the width to 4 bits.
            ++nextCode;
        } else {
            packer.put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minCodeSize + 1;
        }
        // The byte that could not extend the string begins the next one.
        prefix = byte;
    }
    // The string still pending at the end has not been written yet.
    packer.put(prefix, width);
    packer.put(endCode, width);
    return packer.finish();
}

QByteArray GifWriter::encode(const QImage& source, const QColor& matte)
{
    // Converting to non-premultiplied ARGB32 lets mix blend straight colour values.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();

    // Flatten partial transparency over the matte; remember the clear pixels.
    QList<QRgb> pixels(qsizetype(w) * h);
    bool anyTransparent = false;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            QRgb out;
            // Pixels below half alpha become 0, whose alpha is 0, so the histogram skips them and
            // indexing treats them as transparent.
            if (a < 128) {
                out = 0;
                anyTransparent = true;
            } else {
                // Rounds to nearest: a=128, c=0, m=255 gives (32385+127)/255 = 127.
                auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
                out = qRgba(mix(qRed(p), matte.red()), mix(qGreen(p), matte.green()),
                            mix(qBlue(p), matte.blue()), 255);
            }
            pixels[qsizetype(y) * w + x] = out;
        }
    }

    QHash<QRgb, qint64> histogram;
    for (QRgb p : pixels) {
        if (qAlpha(p) == 255)
            ++histogram[p];
    }
    QList<ColourCount> colours;
    colours.reserve(histogram.size());
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        colours.append({it.key(), it.value()});

    // One of the 256 slots is kept for the transparent entry.
    const int usable = anyTransparent ? 255 : 256;
    QList<QRgb> palette;
    if (colours.size() <= usable) {
        for (const ColourCount& c : colours)
            palette.append(c.colour);
    } else {
        palette = medianCut(colours, usable);
    }
    // The transparent entry is always last and is shown as the matte colour.
    const int transparentIndex = anyTransparent ? int(palette.size()) : -1;
    if (anyTransparent)
        palette.append(matte.rgb());
    // A zero-size image has no colours; the entry keeps the colour table non-empty.
    if (palette.isEmpty())
        palette.append(matte.rgb());

    // The table holds 2^bits entries with bits at least 1; a 3-colour palette gives bits 2 and a
    // 4-entry table.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    const int tableSize = 1 << bits;

    // Excluding the transparent entry keeps nearest from ever picking it for an opaque pixel.
    const QList<QRgb> opaque = anyTransparent ? palette.first(palette.size() - 1) : palette;
    // Caches nearest per distinct colour so the palette search runs once per colour, not once per
    // pixel.
    QHash<QRgb, int> lookup;
    QByteArray indices(qsizetype(w) * h, '\0');
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        const QRgb p = pixels[i];
        int index;
        if (qAlpha(p) != 255) {
            index = transparentIndex;
        } else {
            auto cached = lookup.constFind(p);
            if (cached == lookup.constEnd())
                cached = lookup.insert(p, nearest(opaque, p));
            index = cached.value();
        }
        indices[i] = char(index);
    }

    QByteArray gif("GIF89a");
    appendWord(gif, w);
    appendWord(gif, h);
    // Sets bit 7 for a global table, with colour resolution and table size both stored as bits-1.
    gif.append(
        char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table, colour resolution, size
    gif.append('\0');                                 // background colour index
    gif.append('\0');                                 // pixel aspect ratio
    for (int i = 0; i < tableSize; ++i) {
        // Entries past the palette are filled with black.
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }

    // Graphic control extension that marks transparentIndex as transparent; the index fits a byte
    // because the palette has at most 256 entries.
    if (transparentIndex >= 0) {
        gif.append(char(0x21));
        gif.append(char(0xf9));
        gif.append(char(4));
        gif.append(char(0x01)); // transparent colour flag
        appendWord(gif, 0);     // delay
        gif.append(char(transparentIndex));
        gif.append('\0');
    }

    gif.append(char(0x2c));
    appendWord(gif, 0);
    appendWord(gif, 0);
    appendWord(gif, w);
    appendWord(gif, h);
    gif.append('\0'); // no local table, not interlaced

    // GIF requires an LZW minimum code size of at least 2, even for a 2-colour table.
    const int minCodeSize = std::max(2, bits);
    gif.append(char(minCodeSize));
    const QByteArray data = compress(indices, minCodeSize);
    // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length.
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - pos);
        gif.append(char(n));
        gif.append(data.constData() + pos, n);
    }
    // A zero-length block ends the image data, and 0x3b ends the file.
    gif.append('\0');
    gif.append(char(0x3b));
    return gif;
}

/*
 * Draws one record receipt as an A5 PDF page and saves it. write paints into an in-memory buffer
 * at 300 dpi: a head with the operator's name and heading, a banded table of label and value rows,
 * and a two-line foot. The bytes then pass through ReceiptTextLayer with the same fonts and the
 * collected drawn text, before a QSaveFile writes them out. Any failing step returns false and,
 * when error is given, stores a reason.
 */
#include "records/ReceiptWriter.h"

#include "records/ReceiptTextLayer.h"
#include "records/core/RecordReceipt.h"
#include "ui/Fonts.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Page colours: Brand for the operator's name and the head rule, Ink for the heading and values,
// Muted for labels and foot, Rule for the closing line, Band for every other row.
const QColor Brand(0, 136, 255);
const QColor Ink(48, 48, 48);
const QColor Muted(128, 128, 128);
const QColor Rule(214, 222, 232);
const QColor Band(245, 248, 252);

// The kit's CJK font, with Latin letters and digits from a plain sans-serif where the system
// has one: set in the CJK font, some digits come out as variant glyphs that a PDF reader
// cannot map back to text.
QFont sized(int points, bool bold = false)
{
    QFont font = Fonts::yahei(points, bold);
    QStringList families = font.families();
    // The sans-serif goes third in the family list, after the first two families the kit's font
    // names.
    families.insert(2, QStringLiteral("DejaVu Sans"));
    font.setFamilies(families);
    return font;
}

} // namespace

bool ReceiptWriter::write(const QString& path, const RecordReceipt& receipt, QString* error)
{
    auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString printedLine = QStringLiteral("打印时间：%1").arg(receipt.printedAt);
    const QString footLine =
        QStringLiteral("本回单由 %1 客户端按服务方记录生成，仅供核对。").arg(receipt.operatorName);
    // Every text drawn below is collected here so the text-layer pass knows which ideographs
    // appear. A text drawn but left out would keep its radicals.
    QString drawn = receipt.operatorName + receipt.heading + printedLine + footLine;
    for (const auto& [label, value] : receipt.lines)
        drawn += label + value;
    // Entries 0 to 3 are the operator's name, the heading, the rows and the foot. The same list
    // goes to restoreIdeographs, so it must stay the fonts actually drawn with.
    const QList<QFont> fonts{sized(22, true), sized(14, true), sized(10), sized(9)};

    QByteArray bytes;
    {
        // The buffer, writer and painter end with this block, and bytes is read only after it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                      QMarginsF(14, 14, 14, 14), QPageLayout::Millimeter));
        pdf.setTitle(receipt.operatorName + QLatin1Char(' ') + receipt.heading);
        pdf.setCreator(receipt.operatorName);
        QPainter painter;
        if (!painter.begin(&pdf))
            return failed(QStringLiteral("cannot start the PDF"));
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const int width = page.width();
        // At 300 dpi this is 12 pixels, about 1.02 mm. The paddings and rules below are multiples
        // of it.
        const int unit = pdf.resolution() / 25; // about one millimetre
        int y = 0;

        // Head: the operator's name in the brand colour, the heading beside it, a rule.
        painter.setPen(Brand);
        painter.setFont(fonts.at(0));
        const QFontMetrics brandMetrics(painter.font(), &pdf);
        painter.drawText(QRect(0, y, width, brandMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, receipt.operatorName);
        painter.setPen(Ink);
        painter.setFont(fonts.at(1));
        // Name and heading share one rectangle, one aligned left and one right, both as tall as a
        // line of the larger head font.
        painter.drawText(QRect(0, y, width, brandMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, receipt.heading);
        y += brandMetrics.height() + 2 * unit;
        painter.fillRect(QRect(0, y, width, unit / 2), Brand);
        y += 5 * unit;

        // The fields: label and value rows on alternating bands; a long value wraps within
        // its column and its row grows, the label staying on its first line.
        painter.setFont(fonts.at(2));
        const QFontMetrics rowMetrics(painter.font(), &pdf);
        const int padding = 3 * unit / 2;
        // On an A5 page less 14 mm margins the width is about 120 mm, some 1417 pixels, so labels
        // get about 425.
        const int labelWidth = width * 30 / 100;
        QTextOption wrapping(Qt::AlignLeft | Qt::AlignTop);
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (qsizetype i = 0; i < receipt.lines.size(); ++i) {
            const auto& [label, value] = receipt.lines.at(i);
            // The height of 1e6 leaves boundingRect free to report the full wrapped height of the
            // value.
            const QRectF valueArea(labelWidth, y + padding, width - labelWidth - 3 * unit, 1e6);
            // The value takes at least one line's height, so an empty value still gets a full row.
            const qreal valueHeight = std::max<qreal>(
                rowMetrics.height(), painter.boundingRect(valueArea, value, wrapping).height());
            // Example: padding is 3 * 12 / 2 = 18 pixels, so a value wrapping to a height h gives
            // a row of ceil(h) + 36 pixels.
            const QRect row(0, y, width, int(std::ceil(valueHeight)) + 2 * padding);
            // Rows 0, 2, 4 and so on get the band. The others stay unfilled.
            if (i % 2 == 0)
                painter.fillRect(row, Band);
            painter.setPen(Muted);
            painter.drawText(QRectF(3 * unit, y + padding, labelWidth - 3 * unit, valueHeight),
                             label, QTextOption(Qt::AlignLeft | Qt::AlignTop));
            painter.setPen(Ink);
            painter.drawText(QRectF(valueArea.topLeft(), QSizeF(valueArea.width(), valueHeight)),
                             value, wrapping);
            y += row.height();
        }
        painter.fillRect(QRect(0, y, width, unit / 4), Rule);
        y += 4 * unit;

        // Foot: when it was printed, and what it is.
        painter.setFont(fonts.at(3));
        painter.setPen(Muted);
        const QFontMetrics footMetrics(painter.font(), &pdf);
        painter.drawText(QRect(0, y, width, footMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         printedLine);
        y += footMetrics.height() + unit;
        painter.drawText(QRect(0, y, width, footMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         footLine);
        if (!painter.end())
            return failed(QStringLiteral("cannot finish the PDF"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // Comparing with bytes.size() works because restoreIdeographs keeps the length. A short write
    // fails with the file's error.
    if (file.write(ReceiptTextLayer::restoreIdeographs(bytes, fonts, drawn)) != bytes.size())
        return failed(file.errorString());
    // Until commit the target file is untouched. On any return before it, QSaveFile drops its
    // temporary copy.
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

#include "records/ReceiptWriter.h"

#include "records/core/RecordReceipt.h"
#include "ui/Fonts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    {
        QPdfWriter pdf(&file);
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
        const int unit = pdf.resolution() / 25; // about one millimetre
        int y = 0;

        // Head: the operator's name in the brand colour, the heading beside it, a rule.
        painter.setPen(Brand);
        painter.setFont(sized(22, true));
        const QFontMetrics brandMetrics(painter.font(), &pdf);
        painter.drawText(QRect(0, y, width, brandMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, receipt.operatorName);
        painter.setPen(Ink);
        painter.setFont(sized(14, true));
        painter.drawText(QRect(0, y, width, brandMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, receipt.heading);
        y += brandMetrics.height() + 2 * unit;
        painter.fillRect(QRect(0, y, width, unit / 2), Brand);
        y += 5 * unit;

        // The fields: label and value rows on alternating bands.
        painter.setFont(sized(10));
        const QFontMetrics rowMetrics(painter.font(), &pdf);
        const int rowHeight = rowMetrics.height() + 3 * unit;
        const int labelWidth = width * 30 / 100;
        for (qsizetype i = 0; i < receipt.lines.size(); ++i) {
            const QRect row(0, y, width, rowHeight);
            if (i % 2 == 0)
                painter.fillRect(row, Band);
            painter.setPen(Muted);
            painter.drawText(row.adjusted(3 * unit, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             receipt.lines.at(i).first);
            painter.setPen(Ink);
            painter.drawText(row.adjusted(labelWidth, 0, -3 * unit, 0),
                             Qt::AlignLeft | Qt::AlignVCenter, receipt.lines.at(i).second);
            y += rowHeight;
        }
        painter.fillRect(QRect(0, y, width, unit / 4), Rule);
        y += 4 * unit;

        // Foot: when it was printed, and what it is.
        painter.setFont(sized(9));
        painter.setPen(Muted);
        const QFontMetrics footMetrics(painter.font(), &pdf);
        painter.drawText(QRect(0, y, width, footMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("打印时间：%1").arg(receipt.printedAt));
        y += footMetrics.height() + unit;
        painter.drawText(QRect(0, y, width, footMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("本回单由 %1 客户端按服务方记录生成，仅供核对。")
                             .arg(receipt.operatorName));
        if (!painter.end())
            return failed(QStringLiteral("cannot finish the PDF"));
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

/*
 * Shows up to MaxLines notices of answered orders in a rounded bar painted by paintEvent, with the
 * newest on top. Each notice is rich text, and a close button sits beside the text. addNotice()
 * rebuilds the HTML and the plain notices list from m_lines. It then sizes the bar to its lines
 * inside the band the caller passes, shows and raises it, and emits roomChanged. clear() hides the
 * bar, forgets every line and also emits roomChanged, so the owner can resize around it. Both the
 * close button and a window-wide Escape shortcut lead to clear().
 */
#include "app/OrderNoticeBar.h"

#include "ui/ArtLibrary.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"

#include <QLabel>
#include <QPainter>
#include <QShortcut>

namespace {

// Each notice line is 24 pixels high. With 8 pixels of padding above and below, a bar of n lines
// is 16 + 24·n pixels high.
constexpr int LineHeight = 24;
constexpr int Padding = 8;
constexpr int CloseSize = 18;

QColor successColour()
{
    return QColor(30, 150, 70);
}

} // namespace

OrderNoticeBar::OrderNoticeBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderNoticeBar"));
    setAccessibleName(QStringLiteral("订单结果"));
    // The bar takes no focus, and showing it does not activate the window, so a notice appearing
    // does not pull typing away from a view.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("orderNoticeText"));
    m_text->setFont(Fonts::yahei(10));
    m_text->setTextFormat(Qt::RichText);
    m_text->setFocusPolicy(Qt::NoFocus);
    // The text label is display-only. Among the bar's own widgets, only the close button can take
    // focus.
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);

    m_close = new KitButton(QString(), this);
    m_close->setObjectName(QStringLiteral("orderNoticeClose"));
    m_close->setFocusPolicy(Qt::StrongFocus);
    m_close->setHandCursor(true);
    m_close->setPurpose(QStringLiteral("关闭"), QStringLiteral("关闭订单结果"));
    const QPixmap face = ArtLibrary::pixmap(QStringLiteral("close_dark"), {CloseSize, CloseSize});
    m_close->setPictures(face, face, face);
    connect(m_close, &KitButton::clicked, this, &OrderNoticeBar::clear);
    // Escape anywhere in the window closes the bar while it shows (a shortcut of a hidden
    // widget is inactive, so Escape is free otherwise).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("orderNoticeEscape"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &OrderNoticeBar::clear);
    hide();
}

void OrderNoticeBar::addNotice(const QString& outcome, const QString& details, bool succeeded,
                               const QRect& band)
{
    // New lines go first. Prepending and then trimming means that with three lines shown, a fourth
    // line drops the oldest.
    m_lines.prepend({outcome, details, succeeded});
    if (m_lines.size() > MaxLines)
        m_lines.resize(MaxLines);
    // The accessible text and the HTML are both rebuilt from every kept line, so neither can drift
    // from m_lines.
    m_notices.clear();
    QString html;
    for (const Line& line : std::as_const(m_lines)) {
        m_notices.append(line.outcome + QStringLiteral("：") + line.details);
        const QColor mark = line.succeeded ? successColour() : Colours::orange();
        if (!html.isEmpty())
            html += QStringLiteral("<br>");
        // Outcome and details are HTML-escaped before they go into the rich-text label, so any
        // markup in them shows as plain text.
        html += QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>"
                               "<span style=\"color:%3\">：%4</span>")
                    .arg(mark.name(), line.outcome.toHtmlEscaped(), Colours::caption().name(),
                         line.details.toHtmlEscaped());
    }
    m_text->setText(html);
    setAccessibleDescription(m_notices.join(QLatin1Char('\n')));

    // For example, two lines give 2·8 + 24·2 = 64 pixels.
    const int height = 2 * Padding + LineHeight * int(m_lines.size());
    const int width = band.width();
    setGeometry(band.x(), band.y(), width, height);
    // The text width leaves room on the right for the close button plus a 12-pixel gap: width − 16
    // − 18 − 12.
    m_text->setGeometry(Padding + 4, Padding, width - 2 * Padding - CloseSize - 12,
                        LineHeight * int(m_lines.size()));
    // The 18-pixel button is centred on the first line: y = 8 + (24 − 18)/2 = 11.
    m_close->setGeometry(width - Padding - CloseSize, Padding + (LineHeight - CloseSize) / 2,
                         CloseSize, CloseSize);
    show();
    raise();
    // Emitted after the new geometry is set, so the parent reads the bar's new height when it
    // makes room.
    emit roomChanged();
}

void OrderNoticeBar::clear()
{
    hide();
    m_lines.clear();
    m_notices.clear();
    m_text->clear();
    // Emitted even if the bar was already hidden, so the parent always recomputes its room.
    emit roomChanged();
}

void OrderNoticeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Colours::highlight());
    painter.setBrush(QColor(240, 247, 255, 245));
    // The half-pixel inset keeps the antialiased one-pixel border inside the widget, so the edges
    // are not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

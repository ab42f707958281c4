#include "ui/PlatformActions.h"

#include "protocol/WebAddress.h"
#include "ui/ArtLibrary.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

#include <cstdlib>

namespace {

PlatformActions* replacementInstance = nullptr;

} // namespace

PlatformActions& PlatformActions::instance()
{
    static PlatformActions real;
    return replacementInstance ? *replacementInstance : real;
}

void PlatformActions::install(PlatformActions* replacement)
{
    replacementInstance = replacement;
}

void PlatformActions::endProcess()
{
    std::_Exit(0);
}

void PlatformActions::openAddress(const QString& url)
{
    // Only web addresses are handed to the desktop; anything else could start a program.
    // The views check the same rule first and tell the user when an address is refused.
    if (WebAddress::isWebAddress(url))
        QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void PlatformActions::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString PlatformActions::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

QDateTime PlatformActions::now() const
{
    return QDateTime::currentDateTime();
}

QString PlatformActions::openFileName(QWidget* owner, const QString& caption, const QString& filter,
                                      const QString& folder)
{
    // "desc(*.a;*.b)" -> "desc(*.a;*.b) (*.a *.b)": Qt takes the last parentheses as the
    // patterns, and HideNameFilterDetails shows the description as written.
    QString qtFilter = filter;
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && filter.endsWith(QLatin1Char(')')) &&
        filter.indexOf(QLatin1Char(';'), open) > 0) {
        QString patterns = filter.mid(open + 1, filter.size() - open - 2);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        qtFilter = filter + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    QFileDialog dialog(owner, caption, folder, qtFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Placed before it shows: centred on the screen, 600 x 350.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        dialog.setGeometry(area.x() + (area.width() - 600) / 2,
                           area.y() + (area.height() - 350) / 2, 600, 350);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString PlatformActions::saveFileName(QWidget* owner, const QString& caption,
                                      const QString& suggestedName, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner, caption, suggestedName, filter);
}

std::optional<QString> PlatformActions::inputText(QWidget* owner, const QString& title,
                                                  const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void PlatformActions::showDesktopNotice(const QString& title, const QString& text)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // One icon for the life of the program, made at the first notice.
    static QPointer<QSystemTrayIcon> tray;
    if (!tray) {
        tray = new QSystemTrayIcon(ArtLibrary::icon(QStringLiteral("app_icon")), qApp);
        tray->setToolTip(QStringLiteral("Vardelo"));
        tray->show();
    }
    tray->showMessage(title, text, QSystemTrayIcon::Information);
}

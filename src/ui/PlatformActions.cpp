#include "ui/PlatformActions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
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
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(address);
}

void PlatformActions::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QDateTime PlatformActions::now() const
{
    return QDateTime::currentDateTime();
}

QString PlatformActions::openFileName(QWidget* owner, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
}

std::optional<QString> PlatformActions::inputText(QWidget* owner, const QString& title,
                                                  const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

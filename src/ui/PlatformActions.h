#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// Everything the views ask of the platform, in one place, so tests can watch or answer
// it: ending the process, opening an address in the browser, the clipboard, the local
// clock, the open-file dialog, the text input box and the desktop notification.
class PlatformActions
{
public:
    virtual ~PlatformActions() = default;

    // The instance in force; the real platform unless a test installed its own.
    static PlatformActions& instance();
    // Installs a replacement (not owned); nullptr goes back to the real platform.
    static void install(PlatformActions* replacement);

    // Ends the process at once, saving nothing. A test's replacement records the call and
    // returns; callers therefore return straight after calling it.
    virtual void endProcess();
    virtual void openAddress(const QString& url);
    virtual void setClipboardText(const QString& text);
    virtual QString clipboardText() const;
    virtual QDateTime now() const;
    // The open-file dialog, centred on the screen at 600 x 350, opening in folder. The filter
    // may list its patterns the Windows way, "图片文件(*.jpg;*.png)"; the description is shown
    // as written.
    virtual QString openFileName(QWidget* owner, const QString& caption, const QString& filter,
                                 const QString& folder = {});
    // The save-file dialog; suggestedName may carry the folder to open in. Empty when
    // cancelled.
    virtual QString saveFileName(QWidget* owner, const QString& caption,
                                 const QString& suggestedName, const QString& filter);
    // The text the user entered, or nothing when the box was cancelled.
    virtual std::optional<QString> inputText(QWidget* owner, const QString& title,
                                             const QString& prompt, const QString& initial);
    // A message from the program's icon in the system tray, where the desktop has a tray;
    // nothing otherwise.
    virtual void showDesktopNotice(const QString& title, const QString& text);
};

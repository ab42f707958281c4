#pragma once

#include "ui/PlatformActions.h"

#include <QStringList>

#include <functional>

#include <optional>

// A platform for tests: records what the views asked of it and answers from a script.
// Installed on construction, removed on destruction.
class TestPlatform : public PlatformActions
{
public:
    TestPlatform();
    ~TestPlatform() override;

    int endProcessCalls = 0;
    QStringList openedAddresses;
    QString clipboard;
    QDateTime clock = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    QString nextFileName;
    QString nextSaveFileName;
    QStringList fileDialogCalls;                // caption + "|" + filter of every file dialog
    QStringList fileDialogStarts;               // the folder or suggested path of each
    QList<std::optional<QString>> inputAnswers; // taken in order; empty list: cancelled
    QStringList inputInitials;                  // the initial text of every input box
    QStringList desktopNotices;                 // title + "|" + text of every notification
    // Run inside every file dialog, as what happens while the user is choosing.
    std::function<void(QWidget* owner)> whileFileDialogOpen;

    void endProcess() override { ++endProcessCalls; }
    void openAddress(const QString& url) override { openedAddresses.append(url); }
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
    QDateTime now() const override { return clock; }
    QString openFileName(QWidget* owner, const QString& caption, const QString& filter,
                         const QString& folder) override
    {
        fileDialogCalls.append(caption + QLatin1Char('|') + filter);
        fileDialogStarts.append(folder);
        if (whileFileDialogOpen)
            whileFileDialogOpen(owner);
        return nextFileName;
    }
    QString saveFileName(QWidget* owner, const QString& caption, const QString& suggestedName,
                         const QString& filter) override
    {
        fileDialogCalls.append(caption + QLatin1Char('|') + filter);
        fileDialogStarts.append(suggestedName);
        if (whileFileDialogOpen)
            whileFileDialogOpen(owner);
        return nextSaveFileName;
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                     const QString& initial) override;
    void showDesktopNotice(const QString& title, const QString& text) override
    {
        desktopNotices.append(title + QLatin1Char('|') + text);
    }
};

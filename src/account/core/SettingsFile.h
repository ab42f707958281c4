#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The six personal colours of the account home page, as Windows COLORREF values
// (blue * 65536 + green * 256 + red).
struct AppearanceColours
{
    quint32 headerBackground = 15790320; // bt
    quint32 headerText = 8421504;        // btwb
    quint32 bodyText = 6316128;          // bxnr
    quint32 highlightText = 6316128;     // tsshu: the columns 签到收入 and 到账时间
    quint32 userName = 16090178;         // yhm
    quint32 mood = 8409343;              // xq

    bool operator==(const AppearanceColours&) const = default;

    static QStringList keys(); // bt, btwb, bxnr, tsshu, yhm, xq, in this order
    quint32 value(const QString& key) const;
    void setValue(const QString& key, quint32 value);
};

// The colours live in section "tj" of "配置.ini" in the user's configuration folder
// (QStandardPaths::AppConfigLocation: ~/.config/Vardelo). A key the user's file lacks is read
// from the program's own "configure/配置.ini", then from its read-only "configure/配置1.ini"
// (the values of the "默认" button), then it is the built-in default. Saving writes the
// user's file only (creating the user's folder when missing); the program's files are never
// written, so an installed, read-only program keeps working.
class SettingsFile
{
public:
    static QString section() { return QStringLiteral("tj"); }
    // The folder that holds the program's "configure" folder (ProgramFiles); tests point it
    // elsewhere. Empty: the program's files are looked up as usual.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

    // The user's file, read first and the only one written.
    static QString settingsPath();
    // The program's copy and its defaults file.
    static QString programSettingsPath();
    static QString defaultsPath();

    // One file on its own; missing keys are the built-in defaults.
    static AppearanceColours read(const QString& path);
    // Each key from the first of the files that has it, else the built-in default.
    static AppearanceColours read(const QStringList& paths);
    static AppearanceColours readSettings()
    {
        return read(QStringList{settingsPath(), programSettingsPath(), defaultsPath()});
    }
    static AppearanceColours readDefaults() { return read(defaultsPath()); }
    // Writes the six keys into section tj, keeping everything else in the file; creates the
    // folder when missing. False when the file cannot be written.
    static bool write(const QString& path, const AppearanceColours& colours);
    static bool writeSettings(const AppearanceColours& colours)
    {
        return write(settingsPath(), colours);
    }

    // The integer at the start of a profile value: blanks skipped, an optional sign, then
    // decimal digits up to the first other character; no digits give 0.
    static quint32 leadingNumber(const QString& text);
};

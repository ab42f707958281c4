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

// "configure/配置.ini" beside the program holds the colours in section "tj"; the read-only
// "configure/配置1.ini" holds the values of the "默认" button. A missing file, section or
// key reads as the built-in default.
class SettingsFile
{
public:
    static QString section() { return QStringLiteral("tj"); }
    // The program's folder; tests point it elsewhere.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

    static QString settingsPath();
    static QString defaultsPath();

    static AppearanceColours read(const QString& path);
    static AppearanceColours readSettings() { return read(settingsPath()); }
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

#pragma once

#include <QString>

class QWidget;

// The platform's standard message box. Flags combine one button set and one icon the
// Windows way; results use the program's codes (0 OK, 1 Cancel, 5 Yes, 6 No).
class SystemMessageBox
{
public:
    enum Flags
    {
        Ok = 0x0,
        OkCancel = 0x1,
        YesNo = 0x4,
        IconError = 0x10,
        IconQuestion = 0x20,
        IconWarning = 0x30,
        IconInformation = 0x40,
        IconUser = 0x80
    };
    enum Result
    {
        OkResult = 0,
        CancelResult = 1,
        YesResult = 5,
        NoResult = 6
    };

    // title: empty gives the platform's default title (the program's name).
    static int show(QWidget* owner, const QString& text, const QString& title = QString(),
                    int flags = Ok);
};

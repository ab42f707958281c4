#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// One message box as a test saw it.
struct MessageBoxRecord
{
    bool system = false; // SystemMessageBox rather than MessageBox
    QPointer<QWidget> owner;
    QString text;
    QString title;
    int icon = 0;    // MessageBox::Icon, or the icon bits of a SystemMessageBox's flags
    int buttons = 0; // MessageBox button set, or the button bits of the flags
};

// Lets tests see every message box and answer it: while enabled, no box is shown; each
// is recorded and answered with the next scripted answer (or its usual default).
class MessageBoxHook
{
public:
    static void enable(bool on);
    static bool enabled();
    static void setNextAnswer(int result);
    static const QList<MessageBoxRecord>& records();
    static MessageBoxRecord last();
    static void clear();

    // Used by the two boxes.
    static int intercept(const MessageBoxRecord& record, int defaultAnswer);
};

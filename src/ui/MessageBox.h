#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's own modal message box, centred on its owner.
class MessageBox
{
public:
    enum Icon
    {
        NoIcon = 0,
        ErrorIcon,
        QuestionIcon,
        WarningIcon,
        InformationIcon,
        UserIcon
    };
    // Button sets.
    enum Buttons
    {
        Confirm = 0,          // "确认"
        CancelConfirm = 1,    // "取消" "确认"
        IgnoreRetryAbort = 2, // "忽略" "重试" "放弃"
        CancelNoYes = 3,      // "取消" "否(&N)" "是(&Y)"
        NoYes = 4,            // "否(&N)" "是(&Y)"
        CancelRetry = 5       // "取消" "重试"
    };
    enum Result
    {
        Confirmed = 0,
        Cancelled = 1,
        Aborted = 2,
        Retried = 3,
        Ignored = 4,
        Yes = 5,
        No = 6
    };

    static QString defaultTitle() { return QStringLiteral("提示："); }

    // Texts longer than this are cut and end in "…", so that whatever a server sends, a box
    // stays small and quick to lay out. Both message boxes apply it.
    static constexpr qsizetype MaxTextChars = 400;
    static QString shortened(const QString& text);
    // Sets box's icon (our picture for kind, or the program's icon for userIcon) drawn at
    // the screen's pixel ratio, as the rest of the artwork is.
    static void setSharpIcon(QMessageBox& box, QMessageBox::Icon kind, bool userIcon = false);

    // title: empty gives the default title. defaultButton: a Result, or -1.
    static int show(QWidget* owner, const QString& text, int buttons = Confirm,
                    const QString& title = QString(), Icon icon = NoIcon, int defaultButton = -1);
    // The common shorthand: one "确认" button.
    static int warn(QWidget* owner, const QString& text, const QString& title = QString())
    {
        return show(owner, text, Confirm, title, WarningIcon);
    }
    static int inform(QWidget* owner, const QString& text, const QString& title = QString())
    {
        return show(owner, text, Confirm, title, InformationIcon);
    }
};

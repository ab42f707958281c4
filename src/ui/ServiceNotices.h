#pragma once

#include <QString>

class QWidget;

// The notices every exchange may need.
class ServiceNotices
{
public:
    // Shown whenever a reply is empty.
    static QString networkFailureText()
    {
        return QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");
    }
    // Shown instead of sending a request whose input holds the field separator.
    static QString refusedInputText() { return QStringLiteral("输入内容不能包含“#<>#”"); }

    static void showRefusedInput(QWidget* owner);
};

#pragma once

#include <QString>

#include "protocol/ServiceOutcome.h"
#include "ui/MessageBox.h"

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
    static QString refusedInputText();

    // Shown instead of opening an address that is no web address.
    static QString unusableAddressText()
    {
        return QStringLiteral("该地址不是有效的网页地址,无法在浏览器中打开");
    }

    // Why a request was not sent: the refused outcome's text (RequestFrame::obstacle), or
    // the separator notice.
    static void showRefusedInput(QWidget* owner, const QString& why = QString());
    // Opens a web address (http, https) in the browser; any other text opens nothing and
    // the user is told so (title "提示", error icon). True when the browser was asked.
    static bool openWebAddress(QWidget* owner, const QString& address);
    // How an empty reply is told: the kit's box with a title and icon, or the platform's
    // (SystemMessageBox) with a title and the error icon.
    struct FailureBox
    {
        static FailureBox kit(const QString& title = QString(),
                              MessageBox::Icon icon = MessageBox::WarningIcon)
        {
            return {false, title, icon};
        }
        static FailureBox system(const QString& title)
        {
            return {true, title, MessageBox::WarningIcon};
        }

        bool platform = false;
        QString title;
        MessageBox::Icon icon = MessageBox::WarningIcon;
    };
    static void showNetworkFailure(QWidget* owner, const FailureBox& box = FailureBox::kit());

    // Settles the answers every exchange shares: a reply that came back under another
    // login (dropped without a word: no box, no change), a refused frame (why it could
    // not be sent) and an empty reply (the network failure in the caller's box). True when the
    // outcome was one of them; the handler then stops, otherwise it goes on with the
    // exchange's own reply forms.
    static bool settleShared(QWidget* owner, const ServiceOutcome& outcome,
                             const FailureBox& failureBox = FailureBox::kit());
};

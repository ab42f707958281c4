/*
 * Shows a standard message box from flags packed the Windows way: the low four bits choose the
 * buttons and the next four the icon. The text is shortened first. While MessageBoxHook is
 * enabled, the box goes to the hook with a fallback answer instead of being shown. Otherwise a
 * QMessageBox is built and run, and the button it returns is mapped back to the program's result
 * codes.
 */
#include "ui/SystemMessageBox.h"

#include "ui/MessageBox.h"
#include "ui/MessageBoxHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

int SystemMessageBox::show(QWidget* owner, const QString& fullText, const QString& title, int flags)
{
    const QString text = MessageBox::shortened(fullText);
    // For example, YesNo | IconWarning is 0x34: buttons 0x4 and icon 0x30. Any button value other
    // than OkCancel or YesNo gives OK alone.
    const int buttonBits = flags & 0xf;
    const int iconBits = flags & 0xf0;
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    if (MessageBoxHook::enabled()) {
        const int fallback = buttonBits == YesNo ? YesResult : OkResult;
        return MessageBoxHook::intercept({true, owner, text, caption, iconBits, buttonBits},
                                         fallback);
    }

    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (buttonBits == OkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttonBits == YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (iconBits == IconError)
        icon = QMessageBox::Critical;
    else if (iconBits == IconQuestion)
        icon = QMessageBox::Question;
    else if (iconBits == IconWarning)
        icon = QMessageBox::Warning;
    else if (iconBits == IconInformation)
        icon = QMessageBox::Information;
    QMessageBox box(QMessageBox::NoIcon, caption, QString(), buttons, owner);
    box.setTextFormat(Qt::PlainText); // server texts are shown as they are, never as markup
    box.setText(text);
    MessageBox::setSharpIcon(box, icon, iconBits == IconUser);
    // Captions only, as on the kit's own box (the style's button pictures are small bitmaps).
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    if (iconBits != 0)
        QApplication::beep();
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return CancelResult;
    case QMessageBox::Yes:
        return YesResult;
    case QMessageBox::No:
        return NoResult;
    case QMessageBox::Ok:
        return OkResult;
    default:
        // Any other result counts as the negative choice of the set: No, Cancel, or OK when OK is
        // the only button.
        return buttonBits == YesNo ? NoResult : (buttonBits == OkCancel ? CancelResult : OkResult);
    }
}

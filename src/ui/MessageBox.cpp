/*
 * Builds and runs the program's modal message box. show shortens the text, picks the title and the
 * set's button list, and then either returns MessageBoxHook's answer or builds a QMessageBox. That
 * box has ActionRole buttons in the set's order; show runs it and maps the clicked button back to
 * its Result. setSharpIcon replaces the style's icon with a picture rendered at the box's icon
 * size.
 */
#include "ui/MessageBox.h"

#include "ui/ArtLibrary.h"
#include "ui/MessageBoxHook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVector>

namespace {

struct ButtonSpec
{
    const char* caption;
    int result;
};

// Values outside the listed sets, and Confirm itself, fall to the single-button default.
QVector<ButtonSpec> buttonsOf(int set)
{
    switch (set) {
    case MessageBox::CancelConfirm:
        return {{"取消", MessageBox::Cancelled}, {"确认", MessageBox::Confirmed}};
    case MessageBox::IgnoreRetryAbort:
        return {{"忽略", MessageBox::Ignored},
                {"重试", MessageBox::Retried},
                {"放弃", MessageBox::Aborted}};
    case MessageBox::CancelNoYes:
        return {{"取消", MessageBox::Cancelled},
                {"否(&N)", MessageBox::No},
                {"是(&Y)", MessageBox::Yes}};
    case MessageBox::NoYes:
        return {{"否(&N)", MessageBox::No}, {"是(&Y)", MessageBox::Yes}};
    case MessageBox::CancelRetry:
        return {{"取消", MessageBox::Cancelled}, {"重试", MessageBox::Retried}};
    default:
        return {{"确认", MessageBox::Confirmed}};
    }
}

// UserIcon falls to NoIcon here; setSharpIcon gives it the program's picture instead.
QMessageBox::Icon standardIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::ErrorIcon:
        return QMessageBox::Critical;
    case MessageBox::QuestionIcon:
        return QMessageBox::Question;
    case MessageBox::WarningIcon:
        return QMessageBox::Warning;
    case MessageBox::InformationIcon:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QString MessageBox::shortened(const QString& text)
{
    if (text.size() <= MaxTextChars)
        return text;
    // Keeps one place for the ellipsis, so a 401-character text becomes 399 characters plus "…",
    // 400 in all. If index 398 is a high surrogate, its partner would be cut off, so the cut moves
    // to 398.
    qsizetype cut = MaxTextChars - 1;
    // Never split a surrogate pair.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

void MessageBox::setSharpIcon(QMessageBox& box, QMessageBox::Icon kind, bool userIcon)
{
    // The icon side comes from the style, so the picture matches the space the box lays out for an
    // icon.
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    const QSize size(side, side);
    if (userIcon) {
        // The program's own icon.
        box.setIconPixmap(ArtLibrary::pixmap(QStringLiteral("app_icon"), size));
        return;
    }
    // Our own pictures, drawn from SVG at the screen's ratio (the style's are bitmaps of
    // 32 pixels at most, stretched on a high-density screen).
    QString name;
    if (kind == QMessageBox::Critical)
        name = QStringLiteral("message_error");
    else if (kind == QMessageBox::Question)
        name = QStringLiteral("message_question");
    else if (kind == QMessageBox::Warning)
        name = QStringLiteral("message_warning");
    else if (kind == QMessageBox::Information)
        name = QStringLiteral("message_information");
    // NoIcon leaves name empty, and the box keeps no icon.
    if (!name.isEmpty())
        box.setIconPixmap(ArtLibrary::pixmap(name, size));
}

int MessageBox::show(QWidget* owner, const QString& fullText, int buttons, const QString& title,
                     Icon icon, int defaultButton)
{
    const QString text = shortened(fullText);
    const QString caption = title.isEmpty() ? defaultTitle() : title;
    const QVector<ButtonSpec> specs = buttonsOf(buttons);
    if (MessageBoxHook::enabled()) {
        // Without a default button, the hook's fallback is the last button's result; for NoYes
        // that is Yes.
        const int fallback = defaultButton >= 0 ? defaultButton : specs.constLast().result;
        return MessageBoxHook::intercept({false, owner, text, caption, icon, buttons}, fallback);
    }

    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText); // server texts are shown as they are, never as markup
    box.setText(text);
    setSharpIcon(box, standardIcon(icon), icon == UserIcon);
    // Pairs each created button with its Result so the clicked one can be mapped back after exec.
    QVector<QPair<QAbstractButton*, int>> made;
    for (const ButtonSpec& spec : specs) {
        QPushButton* button =
            box.addButton(QString::fromUtf8(spec.caption), QMessageBox::ActionRole);
        made.append({button, spec.result});
        // Only a defaultButton that is in the set marks a button; -1 matches none.
        if (spec.result == defaultButton)
            box.setDefaultButton(button);
    }
    if (icon != NoIcon)
        QApplication::beep();
    box.exec();
    // The first matching button's result is returned.
    for (const auto& [button, result] : made) {
        if (box.clickedButton() == button)
            return result;
    }
    // Closed with the window's close box or Escape: the cancelling answer.
    for (const ButtonSpec& spec : specs) {
        // The first Cancelled or No button in the set answers: Cancelled for CancelNoYes, No for
        // NoYes. Confirm and IgnoreRetryAbort have neither, so they fall through to their first
        // button, Confirmed or Ignored.
        if (spec.result == Cancelled || spec.result == No)
            return spec.result;
    }
    return specs.constFirst().result;
}

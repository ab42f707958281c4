/*
 * Provides a proxy style that answers only the password-character hint, with its stored mask, and
 * passes every other hint to the base style.
 */
#include "ui/PasswordMaskStyle.h"

#include <QLineEdit>

PasswordMaskStyle::PasswordMaskStyle(QChar mask) : m_mask(mask) {}

void PasswordMaskStyle::apply(QLineEdit* edit, QChar mask)
{
    auto* style = new PasswordMaskStyle(mask);
    // Parented to the edit, so the style is deleted along with the field.
    style->setParent(edit);
    edit->setStyle(style);
}

int PasswordMaskStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_LineEdit_PasswordCharacter)
        return m_mask.unicode();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

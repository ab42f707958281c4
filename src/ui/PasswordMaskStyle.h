#pragma once

#include <QChar>
#include <QProxyStyle>

class QLineEdit;

// Masks a password field with a character of our choosing.
class PasswordMaskStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit PasswordMaskStyle(QChar mask);
    static void apply(QLineEdit* edit, QChar mask);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QChar m_mask;
};

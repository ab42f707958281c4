#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

// An edit field that is empty shows its placeholder in silver. Gaining the focus clears a
// text equal to the placeholder and gives the field its normal colour (a password field
// switches to masked input); losing the focus while empty brings the placeholder back
// (and plain input). A framed field's frame is drawn pink while focused, silver otherwise.
// Input that reaches the field without a focus-in (an inactive window) clears the
// placeholder first, and a password field shows any other text masked, however it got there.
// A field that is empty or shows its placeholder counts as missing. The placeholder is also
// the field's accessible name unless it has one.
class PlaceholderRule : public QObject
{
    Q_OBJECT
public:
    PlaceholderRule(QLineEdit* edit, const QString& placeholder, const QColor& focusedColour,
                    bool password = false, QWidget* frame = nullptr);

    // The rule attached to a field, if any.
    static PlaceholderRule* of(const QLineEdit* edit);
    // Empty or equal to its placeholder (a field without a rule: empty).
    static bool isMissing(const QLineEdit* edit);

    const QString& placeholder() const { return m_placeholder; }
    bool isMissing() const;
    // Back to the unfocused, empty look: placeholder in silver, plain input.
    void restore();
    // Puts a value in the field as if it had been typed: the field's normal colour (and
    // masked input for a password field); the empty text restores the placeholder.
    void setValue(const QString& text);
    // The character that masks a password field.
    void setMaskCharacter(QChar mask);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Input about to reach the field: typing, an input method, a drop, the context menu.
    static bool startsInput(const QEvent* event);
    void focusIn();
    // The focused form without the focus frame: the placeholder cleared, the normal colour,
    // masked input for a password.
    void takeInput();
    void focusOut();
    void maskTypedText(const QString& text);
    void setTextColour(const QColor& colour);
    void paintFrame(bool focused);

    QPointer<QLineEdit> m_edit;
    QString m_placeholder;
    QColor m_focusedColour;
    bool m_password;
    QColor m_textColour;
    QPointer<QWidget> m_frame;
};

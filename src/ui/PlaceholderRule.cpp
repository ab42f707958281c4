#include "ui/PlaceholderRule.h"

#include "ui/Colours.h"
#include "ui/PasswordMaskStyle.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace {

const char* PlaceholderProperty = "vardeloPlaceholderRule";

} // namespace

PlaceholderRule::PlaceholderRule(QLineEdit* edit, const QString& placeholder,
                                 const QColor& focusedColour, bool password, QWidget* frame)
    : QObject(edit), m_edit(edit), m_placeholder(placeholder), m_focusedColour(focusedColour),
      m_password(password), m_frame(frame)
{
    edit->setProperty(PlaceholderProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // The placeholder says what the field is for; screen readers read it as its name.
    if (edit->accessibleName().isEmpty())
        edit->setAccessibleName(placeholder);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, Colours::disabledFill());
    edit->setPalette(palette);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &PlaceholderRule::maskTypedText);
    if (edit->hasFocus())
        focusIn();
    else
        restore();
}

PlaceholderRule* PlaceholderRule::of(const QLineEdit* edit)
{
    if (!edit)
        return nullptr;
    return qobject_cast<PlaceholderRule*>(edit->property(PlaceholderProperty).value<QObject*>());
}

bool PlaceholderRule::isMissing(const QLineEdit* edit)
{
    if (const PlaceholderRule* rule = of(edit))
        return rule->isMissing();
    return !edit || edit->text().isEmpty();
}

bool PlaceholderRule::isMissing() const
{
    return !m_edit || m_edit->text().isEmpty() || m_edit->text() == m_placeholder;
}

void PlaceholderRule::restore()
{
    if (!m_edit)
        return;
    if (m_password)
        m_edit->setEchoMode(QLineEdit::Normal);
    m_edit->setText(m_placeholder);
    setTextColour(Colours::placeholder());
    paintFrame(false);
}

void PlaceholderRule::setValue(const QString& text)
{
    if (!m_edit)
        return;
    if (text.isEmpty() && !m_edit->hasFocus()) {
        restore();
        return;
    }
    if (m_password)
        m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setText(text);
    setTextColour(m_focusedColour);
    paintFrame(m_edit->hasFocus());
}

void PlaceholderRule::setMaskCharacter(QChar mask)
{
    if (m_edit)
        PasswordMaskStyle::apply(m_edit, mask);
}

bool PlaceholderRule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            focusIn();
        else if (event->type() == QEvent::FocusOut)
            focusOut();
        else if (startsInput(event) && !m_edit->isReadOnly() && m_edit->text() == m_placeholder)
            // Input that comes without a focus-in first (a window that is not active, a
            // focus set while it was not): the field takes its focused form before the
            // input lands, so nothing is added to the placeholder and a password is masked
            // from its first character.
            takeInput();
    }
    return QObject::eventFilter(watched, event);
}

bool PlaceholderRule::startsInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return false;
        default:
            return true;
        }
    }
    case QEvent::InputMethod:
        return !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty() ||
               !static_cast<const QInputMethodEvent*>(event)->preeditString().isEmpty();
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void PlaceholderRule::maskTypedText(const QString& text)
{
    // Whatever puts a text other than the placeholder into a password field masks it.
    if (m_password && text != m_placeholder && m_edit->echoMode() != QLineEdit::Password)
        m_edit->setEchoMode(QLineEdit::Password);
}

void PlaceholderRule::focusIn()
{
    takeInput();
    paintFrame(true);
}

void PlaceholderRule::takeInput()
{
    if (m_edit->text() == m_placeholder)
        m_edit->clear();
    setTextColour(m_focusedColour);
    if (m_password)
        m_edit->setEchoMode(QLineEdit::Password);
    paintFrame(m_edit->hasFocus());
}

void PlaceholderRule::focusOut()
{
    if (m_edit->text().isEmpty())
        restore();
    else
        paintFrame(false);
}

void PlaceholderRule::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Active, QPalette::Text, colour);
    palette.setColor(QPalette::Inactive, QPalette::Text, colour);
    m_edit->setPalette(palette);
}

void PlaceholderRule::paintFrame(bool focused)
{
    if (!m_frame)
        return;
    // A style sheet on the frame reaches the box inside it as well and would reset the
    // text colour the palette holds, so the sheet names that colour too.
    const QColor colour = focused ? Colours::focusFrame() : Colours::placeholder();
    m_frame->setStyleSheet(
        QStringLiteral(
            "#%1 { border: 1px solid %2; background: white; } #%1 QLineEdit { color: %3; }")
            .arg(m_frame->objectName(), colour.name(), m_textColour.name()));
}

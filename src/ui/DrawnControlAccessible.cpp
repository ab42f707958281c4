/*
 * Gives custom-drawn widgets a screen-reader interface. present or conceal stores a role on the
 * widget and installs, once, a factory that builds a DrawnControlAccessible for any widget
 * carrying that role. The interface reports a checked state and offers a press action that sends
 * Return to the widget. Concealed widgets read as invisible and have no actions.
 */
#include "ui/DrawnControlAccessible.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>

namespace {

// The role a presented widget plays, kept on the widget; -1 marks a concealed one.
constexpr char RoleProperty[] = "vardeloAccessibleRole";
constexpr int ConcealedRole = -1;

QAccessibleInterface* drawnControlFactory(const QString&, QObject* object)
{
    // A widget without the stored role gets no interface here, which leaves it to Qt's other
    // factories and its default.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    const bool concealed = role.toInt() == ConcealedRole;
    return new DrawnControlAccessible(
        static_cast<QWidget*>(object),
        concealed ? QAccessible::NoRole : QAccessible::Role(role.toInt()), concealed);
}

void describe(QWidget* widget, int role)
{
    // The initializer of this local static runs only on the first call, so the factory is
    // installed once however many widgets are described.
    static const bool installed = [] {
        QAccessible::installFactory(drawnControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(RoleProperty, role);
}

} // namespace

DrawnControlAccessible::DrawnControlAccessible(QWidget* widget, QAccessible::Role role,
                                               bool concealed)
    : QAccessibleWidget(widget, role), m_concealed(concealed)
{
}

void DrawnControlAccessible::present(QWidget* widget, QAccessible::Role role)
{
    describe(widget, int(role));
}

void DrawnControlAccessible::conceal(QWidget* widget)
{
    describe(widget, ConcealedRole);
}

QAccessible::State DrawnControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (m_concealed) {
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    // Any widget with a "checked" property reads as checkable, and the property's value gives its
    // checked state.
    if (const QVariant checked = widget()->property("checked"); checked.isValid()) {
        state.checkable = true;
        state.checked = checked.toBool();
    }
    return state;
}

QStringList DrawnControlAccessible::actionNames() const
{
    if (m_concealed)
        return {};
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void DrawnControlAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction() || m_concealed) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // What Enter on the focused control does, without moving the focus.
    if (!widget()->isEnabled())
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget(), &press);
}

QStringList DrawnControlAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() && !m_concealed)
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

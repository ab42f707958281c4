#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of a custom-drawn control that is no QAbstractButton (the
// avatar, the face-value tiles): the role it plays, its accessible name, a checked state
// where the widget has a "checked" property, and a press action that does what Enter on it
// does. A control that only repeats another one for the keyboard's sake is concealed: it
// reads as invisible, so a reader passes over it.
class DrawnControlAccessible : public QAccessibleWidget
{
public:
    DrawnControlAccessible(QWidget* widget, QAccessible::Role role, bool concealed);

    // widget reads as a control of role (Button, RadioButton, …). Call both before anything
    // else is set on the widget: the first change (a name) already asks for its interface,
    // which is then kept.
    static void present(QWidget* widget, QAccessible::Role role);
    // widget is left out of what a reader announces.
    static void conceal(QWidget* widget);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool m_concealed;
};

#pragma once

#include "session/core/AccountState.h"

#include <QList>
#include <QWidget>

#include <functional>

// How the account's events reach the views, in a fixed order, whether or not every view
// has been built: an event runs its bindings in the order they were made, on the views that
// exist; a view built later catches up through applyAll() and switchForm().
class ViewBindings
{
public:
    using Event = void (AccountState::*)();
    // The built view of a type, or nullptr.
    using Lookup = std::function<QWidget*(const QMetaObject&)>;

    template <typename View> void bind(Event event, void (View::*slot)())
    {
        m_bindings.append({event, &View::staticMetaObject,
                           [slot](QWidget* view) { (static_cast<View*>(view)->*slot)(); }});
    }
    // The view's switch between its logged-in and logged-out forms.
    template <typename View> void bindForm(void (View::*slot)(bool loggedOut))
    {
        m_forms.append({&View::staticMetaObject, [slot](QWidget* view, bool loggedOut) {
                            (static_cast<View*>(view)->*slot)(loggedOut);
                        }});
    }

    // Connects every bound event of account, for the life of context.
    void connectTo(AccountState& account, QObject* context, Lookup lookup);

    // Runs every binding of the view's type, in order (the view was built while logged in).
    void applyAll(QWidget* view) const;
    void switchForm(QWidget* view, bool loggedOut) const;
    // Every built view's form, in the order the forms were bound.
    void switchForms(bool loggedOut) const;

private:
    struct Binding
    {
        Event event;
        const QMetaObject* type;
        std::function<void(QWidget*)> apply;
    };
    struct Form
    {
        const QMetaObject* type;
        std::function<void(QWidget*, bool)> apply;
    };

    void run(Event event) const;

    QList<Binding> m_bindings;
    QList<Form> m_forms;
    Lookup m_lookup;
};

/*
 * Connects account events to views that may not exist yet. connectTo() makes one connection for
 * each distinct event. run() then applies that event's bindings, in the order they were bound, to
 * whichever views the lookup finds. applyAll() and switchForm() act on a single given view,
 * matched by exact meta-object, so a view built after the events can catch up.
 */
#include "app/ViewBindings.h"

void ViewBindings::connectTo(AccountState& account, QObject* context, Lookup lookup)
{
    // The lookup is stored before any connection is made, because run() calls it on every signal.
    m_lookup = std::move(lookup);
    QList<Event> connected;
    for (const Binding& binding : std::as_const(m_bindings)) {
        // An event bound for several views is connected only once. This way run() applies each
        // binding once per signal, not once for every binding of that event.
        if (connected.contains(binding.event))
            continue;
        connected.append(binding.event);
        QObject::connect(&account, binding.event, context,
                         [this, event = binding.event] { run(event); });
    }
}

void ViewBindings::run(Event event) const
{
    for (const Binding& binding : m_bindings) {
        if (binding.event != event)
            continue;
        // Views that are not built yet are skipped here. They catch up later through applyAll().
        if (QWidget* view = m_lookup(*binding.type))
            binding.apply(view);
    }
}

void ViewBindings::applyAll(QWidget* view) const
{
    for (const Binding& binding : m_bindings) {
        // The type must match exactly, so a subclass of a bound view type does not receive that
        // type's bindings.
        if (binding.type == view->metaObject())
            binding.apply(view);
    }
}

void ViewBindings::switchForm(QWidget* view, bool loggedOut) const
{
    for (const Form& form : m_forms) {
        if (form.type == view->metaObject())
            form.apply(view, loggedOut);
    }
}

void ViewBindings::switchForms(bool loggedOut) const
{
    for (const Form& form : m_forms) {
        // Forms are switched in the order they were bound, skipping views that do not exist yet.
        if (QWidget* view = m_lookup(*form.type))
            form.apply(view, loggedOut);
    }
}

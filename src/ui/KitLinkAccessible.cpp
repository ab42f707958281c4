/*
 * Gives screen readers a link-role interface for KitLink. install registers linkFactory with
 * QAccessible once; Qt then asks the factory by class name, and each KitLink gets a
 * KitLinkAccessible. That interface names the link by its text when no name is set, and its press
 * action calls activate, as a click does.
 */
#include "ui/KitLinkAccessible.h"

#include "ui/KitLink.h"

namespace {

QAccessibleInterface* linkFactory(const QString& className, QObject* object)
{
    // Any other class, or a non-widget object, gets nullptr, leaving it to Qt's other factories.
    if (className == QLatin1String("KitLink") && object && object->isWidgetType())
        return new KitLinkAccessible(static_cast<KitLink*>(object));
    return nullptr;
}

} // namespace

KitLinkAccessible::KitLinkAccessible(KitLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

void KitLinkAccessible::install()
{
    // The static's initializer runs once, so the factory is registered a single time however many
    // links are built.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

KitLink* KitLinkAccessible::link() const
{
    return static_cast<KitLink*>(widget());
}

QString KitLinkAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the link takes precedence over its visible text.
    if (t == QAccessible::Name && link()->accessibleName().isEmpty())
        return link()->text();
    return QAccessibleWidget::text(t);
}

QStringList KitLinkAccessible::actionNames() const
{
    // The press action comes first, ahead of the base class's focus action.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void KitLinkAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        link()->activate();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList KitLinkAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

#pragma once

#include <QAccessibleWidget>

class KitLink;

// What a screen reader sees of a KitLink: a link named by its text, with a press action
// (Enter) besides taking the focus.
class KitLinkAccessible : public QAccessibleWidget
{
public:
    explicit KitLinkAccessible(KitLink* link);

    // Registers the interface with Qt's accessibility (once; later calls do nothing).
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    KitLink* link() const;
};

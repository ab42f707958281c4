#pragma once

#include "usercentre/FramedWindow.h"

class KitButton;
class KitLabel;
class QWidget;
struct Session;

// The customer-service card of the enterprise levels: the manager's name and contact,
// which the user can copy. Not modal; dragged by its background.
class ServiceContactWindow : public FramedWindow
{
    Q_OBJECT
public:
    static constexpr QSize Size{511, 180};

    ServiceContactWindow(const Session& session, QWidget* owner);

    void copyContact();

private:
    QString m_contactText;
    KitLabel* m_name = nullptr;
    KitLabel* m_contact = nullptr;
    KitButton* m_copy = nullptr;
};

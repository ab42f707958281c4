#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

class AppContext;
class AutoSignInDialog;
class ServiceContactWindow;
class Shell;
class TasksDialog;

// The membership entries that live on other views' controls: the daily claim of "签 到",
// and the sign-in mode dialog, the tasks dialog and the customer-service card. The shell
// connects the entries' signals here.
class MembershipActions : public QObject
{
    Q_OBJECT
public:
    MembershipActions(AppContext& context, Shell& shell, QObject* parent = nullptr);

    AutoSignInDialog* autoSignInDialog() const;
    TasksDialog* tasksDialog() const;
    ServiceContactWindow* serviceContactWindow() const;

    // "签 到": claims today's reward.
    QCoro::Task<> claimSignIn();
    // Past the level gate of its entries: a new dialog in place of an open one.
    void openAutoSignIn();
    void openTasks();
    void openServiceContact();

private:
    AppContext& m_context;
    Shell& m_shell;
    QPointer<AutoSignInDialog> m_autoSignIn;
    QPointer<TasksDialog> m_tasks;
    QPointer<ServiceContactWindow> m_contact;
};

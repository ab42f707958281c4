#pragma once

#include <QWidget>

class AppContext;
class AccountState;
class Shell;
struct Session;

// What every view of the main window shares: the core context and the shell that hosts it.
class ViewBase : public QWidget
{
    Q_OBJECT
public:
    ViewBase(AppContext& context, Shell& shell, QWidget* parent);

    AppContext& context() const { return m_context; }
    Shell& shell() const { return m_shell; }
    // The logged-in account, read only; it changes through account()'s events.
    const Session& session() const;
    AccountState& account() const;

private:
    AppContext& m_context;
    Shell& m_shell;
};

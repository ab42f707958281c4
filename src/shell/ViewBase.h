#pragma once

#include <QWidget>

class AppContext;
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
    Session& session() const;

    // Called once every view of the main window exists: the place to add the view's
    // fill steps and reset rows.
    virtual void viewsReady() {}

private:
    AppContext& m_context;
    Shell& m_shell;
};

#pragma once

#include <QWidget>

class AppContext;
class MainWindow;
struct Session;

// What every view of the main window shares: the core context and the shell that hosts it.
class ViewBase : public QWidget
{
    Q_OBJECT
public:
    ViewBase(AppContext& context, MainWindow& shell, QWidget* parent);

    AppContext& context() const { return m_context; }
    MainWindow& shell() const { return m_shell; }
    Session& session() const;

    // Called once every view of the main window exists.
    virtual void viewsReady() {}

private:
    AppContext& m_context;
    MainWindow& m_shell;
};

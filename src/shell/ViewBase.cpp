#include "shell/ViewBase.h"

#include "session/AppContext.h"

ViewBase::ViewBase(AppContext& context, Shell& shell, QWidget* parent)
    : QWidget(parent), m_context(context), m_shell(shell)
{
}

Session& ViewBase::session() const
{
    return m_context.session;
}

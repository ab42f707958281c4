/*
 * Holds the context and shell that every view shares; session() and account() are read through the
 * context on each call.
 */
#include "shell/ViewBase.h"

#include "session/core/AppContext.h"

ViewBase::ViewBase(AppContext& context, Shell& shell, QWidget* parent)
    : QWidget(parent), m_context(context), m_shell(shell)
{
}

const Session& ViewBase::session() const
{
    return m_context.session();
}

AccountState& ViewBase::account() const
{
    return m_context.account();
}

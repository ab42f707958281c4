/*
 * Keeps the views' session steps in two lists sorted by step number and runs them in that order,
 * skipping any step whose view has since been destroyed. Views add their steps once, and each fill
 * or reset then walks the whole list.
 */
#include "shell/SessionViews.h"

#include <algorithm>

void SessionViews::addFillStep(int step, QObject* view, std::function<void()> fill)
{
    // Stable: steps with the same number keep the order in which views added them.
    const auto at = std::upper_bound(m_fill.begin(), m_fill.end(), step,
                                     [](int order, const FillEntry& e) { return order < e.order; });
    m_fill.insert(at, FillEntry{step, view, std::move(fill)});
}

void SessionViews::addResetStep(int row, QObject* view, std::function<void(bool)> reset)
{
    // This is the same insertion as for fill steps: rows added as 2, 1, 2 run as 1, then the two
    // 2s in the order they were added.
    const auto at =
        std::upper_bound(m_reset.begin(), m_reset.end(), row,
                         [](int order, const ResetEntry& e) { return order < e.order; });
    m_reset.insert(at, ResetEntry{row, view, std::move(reset)});
}

void SessionViews::fillSessionViews()
{
    // The loop walks a copy, so a step that adds steps does not disturb it; steps added this way
    // first run on the next pass.
    const QList<FillEntry> steps = m_fill;
    for (const FillEntry& entry : steps) {
        if (entry.view)
            entry.run();
    }
}

void SessionViews::fillSessionStep(int step)
{
    const QList<FillEntry> steps = m_fill;
    for (const FillEntry& entry : steps) {
        if (entry.order == step && entry.view)
            entry.run();
    }
}

void SessionViews::resetSessionViews(bool signedOut)
{
    const QList<ResetEntry> rows = m_reset;
    for (const ResetEntry& entry : rows) {
        if (entry.view)
            entry.run(signedOut);
    }
}

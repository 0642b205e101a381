/*
 * Counts timer ticks up to a limit, then asks for a rebuild on each tick until rebuilt() resets
 * the count and clears the last reported error text.
 */
#include "handcontrol/RefreshCycle.h"

namespace stelvane {

RefreshCycle::Step RefreshCycle::tick()
{
    if (m_ticks < kRedrawTicks) {
        ++m_ticks;
        return Step::Redraw;
    }
    // The count stays at its limit here, so a failed rebuild is asked for again on the next tick.
    return Step::Rebuild;
}

void RefreshCycle::rebuilt()
{
    m_ticks = 0;
    m_reported.reset();
}

bool RefreshCycle::shouldReport(const AppError& error)
{
    // Errors count as the same when both description and number match.
    const QString text = QStringLiteral("%1 - %2").arg(error.description).arg(error.number);
    if (m_reported == text)
        return false;
    m_reported = text;
    return true;
}

} // namespace stelvane

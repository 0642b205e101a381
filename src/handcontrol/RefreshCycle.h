#pragma once

#include "platform/AppError.h"

#include <QString>
#include <optional>

namespace stelvane {

// The hand control's one-minute cycle. Every tick redraws the chart and the
// panel for the present moment; every 21st also rebuilds the catalog
// queries, so the altitude filter follows the turning sky. A failing rebuild
// is tried again at the next tick and reported only the first time, so a
// lasting fault does not raise a box every minute.
class RefreshCycle
{
public:
    // Ticks between two rebuilds; the tick after this many rebuilds.
    static constexpr int kRedrawTicks = 20;

    enum class Step
    {
        Redraw,
        Rebuild
    };

    // Starts with ticks already counted (a window opened again).
    explicit RefreshCycle(int ticks = 0) : m_ticks(ticks) {}

    // The step this tick takes. A rebuild counts as done only once
    // rebuilt() says so; until then every tick asks for it again.
    Step tick();
    void rebuilt();
    // The next tick rebuilds (a filter switched, the window activated).
    void force() { m_ticks = kRedrawTicks; }
    int ticks() const { return m_ticks; }

    // True when this failure should be shown: the first of a run of failed
    // rebuilds, or one with another text than the last shown.
    bool shouldReport(const AppError& error);

private:
    int m_ticks = 0;
    std::optional<QString> m_reported;
};

} // namespace stelvane

#pragma once

#include "sky/SkyComputations.h"

#include <functional>

namespace stelvane {

// What a list window asks of the rest of the program. The main window fills
// these with the sky computations, the telescope and planetarium links and
// the list editor; tests fill them with fakes. An empty hook is skipped.
// Positions are the current entry's panel texts.
struct ListWindowServices
{
    // Current altitude and azimuth (degrees, azimuth from south toward west),
    // the altitude rounded to 0.1.
    std::function<double(const SkyPosition&)> altitudeNow;
    std::function<double(const SkyPosition&)> azimuthNow;
    // Sidereal time and latitude now, for the chart's stars.
    std::function<SkyFrame()> siteNow;
    // Sends the GoTo (after the altitude alert, which the window asks
    // itself); true only when the command was delivered.
    std::function<bool(const SkyPosition&)> scopeGoTo;
    // Centres the planetarium on the position.
    std::function<void(const SkyPosition&)> planetariumMove;
    // Opens the list editor on this window's list and returns when it
    // closed. The main window sets it for every list window it opens.
    std::function<void()> editList;
    // Shows the clear-marks dialog, which answers in ClearGotoChoice; when
    // empty the window shows its own ClearGoto dialog.
    std::function<void()> showClearGoto;
    // The system beep at either end of the list; QApplication::beep when empty.
    std::function<void()> beep;
};

} // namespace stelvane

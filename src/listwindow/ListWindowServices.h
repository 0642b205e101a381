#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace stelvane {

// An entry's position as its panel shows it: RA hours and minutes, the
// declination's sign, degrees and arcminutes, as texts.
struct SkyPosition5
{
    QString raHour;
    QString raMinute;
    QString decSign;
    QString decDeg;
    QString decMinute;
};

// The same position as numbers, when all four numeric parts are numbers.
struct SkyCoordinates
{
    double raHour = 0;
    double raMinute = 0;
    bool south = false;
    double decDeg = 0;
    double decMinute = 0;

    double raHours() const { return raHour + raMinute / 60.0; }
    double declination() const { return (south ? -1.0 : 1.0) * (decDeg + decMinute / 60.0); }
};

// nullopt when a numeric part is empty or not a number. Any sign other than
// "-" counts as north, as the telescope commands read it.
std::optional<SkyCoordinates> coordinatesOf(const SkyPosition5& position);

// Local sidereal time (hours) and the site's latitude (degrees, north
// positive) of one moment: all the chart needs to place its stars.
struct SiteTime
{
    double siderealHours = 0;
    double latitudeDeg = 0;
};

// What a list window asks of the rest of the program. The main window fills
// these with the sky computations, the telescope and planetarium links and
// the list editor; tests fill them with fakes. An empty hook is skipped.
struct ListWindowServices
{
    // Current altitude and azimuth (degrees, azimuth from south toward west),
    // the altitude rounded to 0.1.
    std::function<double(const SkyPosition5&)> altitudeNow;
    std::function<double(const SkyPosition5&)> azimuthNow;
    // Sidereal time and latitude now, for the chart's stars.
    std::function<SiteTime()> siteNow;
    // The altitude alert, asked only while alerts are on; true = go ahead.
    std::function<bool(const SkyPosition5&)> confirmAltitude;
    // Sends the GoTo; true only when the command was delivered.
    std::function<bool(const SkyPosition5&)> scopeGoTo;
    // Centres the planetarium on the position.
    std::function<void(const SkyPosition5&)> planetariumMove;
    // Opens the list editor on this window's list and returns when it closed.
    std::function<void()> editList;
    // Shows the clear-marks dialog, which answers in ClearGotoChoice; when
    // empty the window shows its own ClearGoto dialog.
    std::function<void()> showClearGoto;
    // The system beep at either end of the list; QApplication::beep when empty.
    std::function<void()> beep;
};

} // namespace stelvane

#pragma once

#include "core/Settings.h"
#include "platform/AppError.h"

#include <QString>
#include <array>
#include <optional>
#include <variant>

// The rules of the set-up dialog without its window: the telescope types it
// offers, how it reads its boxes, and what OK stores.
namespace stelvane::setup {

struct ScopeTypeEntry
{
    const char* caption;
    const char* code; // the ScopeType the telescope link acts on
};

// The telescope types in the order the dialog lists them.
inline constexpr std::array<ScopeTypeEntry, 9> kScopeTypes{{
    {"NexStar 60/76/80/102/114/130/4", "GT"},
    {"NexStar 5/8 (original)", "BIG"},
    {"NexStar 5i/8i", "I"},
    {"NexStar 8/9.25/11 GPS", "GPS"},
    {"Celestron CGE", "CGE"},
    {"Celestron Advanced Series", "ASC"},
    {"OLD NexStar 60/80/114/4", "OLDGT"},
    {"Tasco StarGuide", "TASCO"},
    {"Ultima 2000", "ULTIMA"},
}};

// The list position of a code, compared exactly (case matters); an unknown
// code gives the first entry.
int scopeTypeIndex(const QString& code);
// The code at a list position; a position outside the list gives "GT".
QString scopeTypeCode(int index);

// The value of CommPort for the hand-control program's direct link.
inline const QString kDirectLink = QStringLiteral("HCD");

// A port box text that OK accepts: a whole port number 1 to 1000, or the
// path of a device under /dev/ (a character device when it exists now; an
// adapter that is not plugged in yet is allowed). Returns the value to
// store, or nullopt.
std::optional<QString> acceptedPort(const QString& text);

// What the dialog's boxes hold when OK is pressed.
struct SetupForm
{
    int scopeIndex = 0;
    bool useSerialPort = false;
    QString portText;
    bool useSystemTimeZone = true;
    QString myTimeZone;
    QString longDeg, longMin, latDeg, latMin;
    bool useAltLimit = true;
    QString minAlt, maxAlt;
    QString dataFolder;
};

// Why OK cannot store the form: a message box to show, or the standard
// error box.
struct Rejection
{
    QString title;
    QString text;
    std::optional<AppError> error;
};

// Checks every box first and gives the settings that OK stores, or the
// first problem, so that a failed OK leaves everything as it was. Values that
// take effect at once (hemispheres, colour) come from current.
std::variant<SetupSettings, Rejection> acceptForm(const SetupForm& form,
                                                  const SetupSettings& current);

// A setting shown in a box: a whole number as "26", a time-zone offset as
// "5.5" or "-3.5" in the user's number format.
QString wholeNumberText(int value);
QString offsetText(float hours);
// The offset a box holds: its leading number, with a period or the user's
// decimal separator; no number gives 0; nullopt when it is too large for a
// single-precision number (the runtime's overflow).
std::optional<float> offsetFromText(const QString& text);

} // namespace stelvane::setup

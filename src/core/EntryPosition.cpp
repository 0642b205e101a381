#include "core/EntryPosition.h"

#include "platform/NumberRules.h"

#include <cmath>

namespace stelvane::position {

bool isSouthSign(QStringView sign)
{
    return sign.trimmed() == u"-";
}

bool isSouthSign(const QVariant& sign)
{
    // The charts ask this for every map star: a text is read in place.
    if (sign.typeId() == QMetaType::QString)
        return isSouthSign(QStringView(*static_cast<const QString*>(sign.constData())));
    return sign.isValid() && !sign.isNull() && isSouthSign(sign.toString());
}

SignedDeclination signedDeclination(QStringView sign, double degrees, double minutes)
{
    SignedDeclination out;
    out.south = isSouthSign(sign);
    out.degrees = out.south ? std::abs(degrees) : degrees;
    out.minutes = minutes;
    if (out.degrees + out.minutes / 60 < 0) {
        out.degrees = -out.degrees;
        out.minutes = -out.minutes;
        out.south = !out.south;
    }
    return out;
}

double hourOfDay(double hours)
{
    double hour = std::fmod(hours, 24);
    if (hour < 0)
        hour += 24;
    // A tiny negative count added to 24 may round to 24 itself.
    return hour >= 24 ? 0 : hour;
}

double writtenHourOfDay(double hours)
{
    const double hour = hourOfDay(hours);
    if (hour == hours)
        return hours;
    return hourOfDay(numbers::placesOfOperand(hour, hours));
}

Status finitePosition(double raHour, double raMinute, double decDeg, double decMinute)
{
    for (double part : {raHour, raMinute, decDeg, decMinute})
        if (!std::isfinite(part))
            return AppError::overflow();
    return std::nullopt;
}

} // namespace stelvane::position

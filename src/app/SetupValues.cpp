#include "app/SetupValues.h"

#include "platform/NumberRules.h"
#include "platform/ProgramFolder.h"
#include "sky/SkyComputations.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace stelvane::setup {

namespace {

constexpr int kMaxPortNumber = 1000;

// A whole-number setting from a number, halves to even (26.5 -> 26).
std::variant<qint16, AppError> toWhole(double value)
{
    if (const std::optional<qint16> whole = numbers::roundToWhole<qint16>(value))
        return *whole;
    return AppError::overflow();
}

// A degree or minute box: must hold a number.
std::variant<qint16, AppError> strictWhole(const QString& text)
{
    const std::optional<double> value = sky::toNumber(QVariant(text));
    if (!value)
        return AppError::typeMismatch();
    return toWhole(*value);
}

// An altitude box: its leading number, none giving 0.
std::variant<qint16, AppError> leadingWhole(const QString& text)
{
    const std::optional<double> value = numbers::valChecked(text);
    if (!value)
        return AppError::overflow();
    return toWhole(*value);
}

} // namespace

int scopeTypeIndex(const QString& code)
{
    for (size_t i = 0; i < kScopeTypes.size(); ++i)
        if (code == QLatin1String(kScopeTypes[i].code))
            return static_cast<int>(i);
    return 0;
}

QString scopeTypeCode(int index)
{
    if (index < 0 || index >= static_cast<int>(kScopeTypes.size()))
        return QLatin1String(kScopeTypes[0].code);
    return QLatin1String(kScopeTypes[static_cast<size_t>(index)].code);
}

std::optional<QString> acceptedPort(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,4}$"));
    if (wholeNumber.match(t).hasMatch()) {
        const int port = t.toInt();
        if (port >= 1 && port <= kMaxPortNumber)
            return QString::number(port);
        return std::nullopt;
    }
    // A device path: it must stay under /dev/ once cleaned ("..") and hold
    // no blanks or control characters, since it is handed to the port as is.
    if (!t.startsWith(QLatin1String("/dev/")) || QDir::cleanPath(t) != t ||
        !QDir::cleanPath(t).startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    for (QChar c : t)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return std::nullopt;
    const QFileInfo info(t);
    if (info.exists() && (info.isDir() || info.isFile()))
        return std::nullopt; // a folder or a plain file is no serial device
    return t;
}

std::variant<SetupSettings, Rejection> acceptForm(const SetupForm& form,
                                                  const SetupSettings& current)
{
    SetupSettings next = current;
    next.ScopeType = scopeTypeCode(form.scopeIndex);

    if (form.useSerialPort) {
        const std::optional<QString> port = acceptedPort(form.portText);
        if (!port)
            return Rejection{QStringLiteral("Error"),
                             QStringLiteral("Please enter a Comm Port number from 1 to 1000, or "
                                            "the path of a serial device such as /dev/ttyUSB0."),
                             std::nullopt};
        next.CommPort = *port;
    } else {
        next.CommPort = kDirectLink;
    }

    const std::pair<const QString*, qint16*> siteBoxes[] = {{&form.longDeg, &next.LongDeg},
                                                            {&form.longMin, &next.LongMin},
                                                            {&form.latDeg, &next.LatDeg},
                                                            {&form.latMin, &next.LatMin}};
    for (const auto& [text, field] : siteBoxes) {
        const auto value = strictWhole(*text);
        if (const AppError* error = std::get_if<AppError>(&value))
            return Rejection{{}, {}, *error};
        *field = std::get<qint16>(value);
    }

    next.UseWindowsTimeZone = form.useSystemTimeZone;
    if (form.useSystemTimeZone) {
        next.MyTimeZone = 0.0F;
    } else {
        // An offset beyond a single-precision number would be stored as
        // "inf", which no altitude and no later start can use.
        const std::optional<float> offset = offsetFromText(form.myTimeZone);
        if (!offset)
            return Rejection{{}, {}, AppError::overflow()};
        next.MyTimeZone = *offset;
    }

    next.UseAltLimit = form.useAltLimit;
    if (form.useAltLimit) {
        const std::pair<const QString*, qint16*> altBoxes[] = {{&form.minAlt, &next.MinAltLimit},
                                                               {&form.maxAlt, &next.MaxAltLimit}};
        for (const auto& [text, field] : altBoxes) {
            const auto value = leadingWhole(*text);
            if (const AppError* error = std::get_if<AppError>(&value))
                return Rejection{{}, {}, *error};
            *field = std::get<qint16>(value);
        }
    } else {
        const SetupSettings defaults;
        next.MinAltLimit = defaults.MinAltLimit;
        next.MaxAltLimit = defaults.MaxAltLimit;
    }

    // The folder as typed must exist; an empty box is no folder.
    const QFileInfo folder(form.dataFolder);
    if (form.dataFolder.isEmpty() || !folder.isDir())
        return Rejection{QStringLiteral("Problem"),
                         QStringLiteral("This folder: \r") + form.dataFolder +
                             QStringLiteral("\rdoes not exist."),
                         std::nullopt};
    // Stored absolute, so the lists do not move with the working folder.
    next.DataFolder =
        withTrailingSlash(QDir::cleanPath(QFileInfo(form.dataFolder.trimmed()).absoluteFilePath()));

    next.FirstRun = 0;
    return next;
}

QString wholeNumberText(int value)
{
    return QString::number(value);
}

QString offsetText(float hours)
{
    // The fewest digits that read back as the same single-precision value:
    // 9.3 rather than 9.30000019073486, and OK on an unchanged box stores
    // exactly what was there.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double value = hours == 0.0F ? 0.0 : static_cast<double>(hours);
    QString text;
    for (int digits = 7; digits <= 9; ++digits) {
        text = locale.toString(value, 'g', digits);
        if (offsetFromText(text) == std::optional<float>(hours))
            break;
    }
    return text;
}

std::optional<float> offsetFromText(const QString& text)
{
    // The box shows the offset in the user's number format ("5,5" under a
    // comma locale); a period is read as well, as in the other boxes.
    const std::optional<double> value = numbers::typedNumber(text);
    if (!value || std::abs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace stelvane::setup

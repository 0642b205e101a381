/*
 * Turns the filter dialog's ticks and box texts into stored settings and into one WHERE clause per
 * catalog. readForm turns texts into numbers, settingsOf narrows those into FilterSettings, and
 * filterWhereClauses builds the clauses from the same numbers. applyFilterForm runs them in that
 * order and writes the ini file, and it changes the caller's settings and queries only after every
 * step has worked. formOf goes the other way, from stored settings back to box texts. filterTop
 * works out where the dialog's top edge goes.
 */
#include "filter/FilterCriteria.h"

#include "platform/NumberRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stelvane::filter {

namespace {

// Indexed by the Check value, so the order must follow the enum.
constexpr std::array<const char*, kCheckCount> kCheckNames = {"chkAltFilter", "chkGal", "chkGC",
                                                              "chkOC",        "chkPN",  "chkNeb"};

// Indexed by the Box value, in the enum's order.
constexpr std::array<const char*, kBoxCount> kBoxNames = {
    "txtMinAltFilter", "txtGalMax",      "txtGalMin",     "txtGCMax",     "txtGCMin",
    "txtOCMax",        "txtOCMin",       "txtPNMax",      "txtPNMin",     "txtNebMax",
    "txtNebMin",       "txtDSSepMax",    "txtDSSepMin",   "txtDSMagMax",  "txtDSMagMin",
    "txtDSMagDifMax",  "txtDSMagDifMin", "txtUserMagMax", "txtUserMagMin"};

// One deep-sky type: its check box, its bounds (faintest first, as the
// clause writes them) and its piece of the clause.
struct TypeGroup
{
    Check check;
    Box faintest;
    Box brightest;
    const char* piece;    // Messier and Caldwell
    const char* ngcPiece; // NGC and IC, which also type open clusters as nebulous
};

// Each piece is followed by the bounds text, faintest first. With galaxy boxes Min 12 and Max 8,
// the clause gets " or (Type = 'Galaxy' and val(Magnitude) between 12 and 8)".
constexpr std::array<TypeGroup, 5> kTypeGroups = {{
    {Check::Gal, Box::GalMin, Box::GalMax, " or (Type = 'Galaxy' and val(Magnitude) between ",
     " or (Type = 'Galaxy' and val(Magnitude) between "},
    {Check::GC, Box::GCMin, Box::GCMax,
     " or (Type = 'Globular Cluster' and val(Magnitude) between ",
     " or (Type = 'Globular Cluster' and val(Magnitude) between "},
    {Check::OC, Box::OCMin, Box::OCMax, " or (Type = 'Open Cluster' and val(Magnitude) between ",
     " or ((Type = 'Open Cluster' or Type = 'Cluster Nebulosity') and val(Magnitude) between "},
    {Check::PN, Box::PNMin, Box::PNMax,
     " or (Type = 'Planetary Nebula' and val(Magnitude) between ",
     " or (Type = 'Planetary Nebula' and val(Magnitude) between "},
    {Check::Neb, Box::NebMin, Box::NebMax, " or (Type = 'Nebula' and val(Magnitude) between ",
     " or (Type = 'Nebula' and val(Magnitude) between "},
}};

const QString kTrue = QStringLiteral("WHERE True");

class Bounds
{
public:
    explicit Bounds(const FilterReadings& readings) : m_readings(readings) {}

    // "<first> and <second>)" with both numbers in the WHERE number form.
    QString operator()(Box first, Box second) const
    {
        // Both numbers come from the readings and never from the box text. The closing parenthesis
        // ends the group that the piece before it opened.
        return numbers::strForm(m_readings.number(first)) + QStringLiteral(" and ") +
               numbers::strForm(m_readings.number(second)) + QLatin1Char(')');
    }

private:
    const FilterReadings& m_readings;
};

// "WHERE (False" and the clause of each ticked type, or "WHERE True" when
// no type is ticked (the catalog is then not filtered at all).
QString typeClauses(const FilterReadings& readings, bool ngcPieces)
{
    const Bounds bounds(readings);
    // Starting from "(False" lets every ticked type add its text as " or (...)" with no special
    // case for the first one. The parenthesis is closed at the return.
    QString clause = QStringLiteral("WHERE (False");
    bool any = false;
    for (const TypeGroup& group : kTypeGroups) {
        if (!readings.check(group.check))
            continue;
        any = true;
        clause += QLatin1String(ngcPieces ? group.ngcPiece : group.piece) +
                  bounds(group.faintest, group.brightest);
    }
    return any ? clause + QLatin1Char(')') : kTrue;
}

} // namespace

QString checkName(Check check)
{
    return QLatin1String(kCheckNames[static_cast<size_t>(check)]);
}

QString boxName(Box box)
{
    return QLatin1String(kBoxNames[static_cast<size_t>(box)]);
}

FilterForm formOf(const FilterSettings& settings)
{
    // fields() is walked on a copy, so the const settings are only read through the field
    // pointers.
    FilterSettings copy = settings;
    FilterForm form;
    size_t check = 0;
    size_t box = 0;
    // Each flag advances the check index, and each whole or single number advances the box index.
    // This only lines up because FilterSettings lists its values in the enums' order.
    for (const comma::Field& field : copy.fields()) {
        if (const auto* flag = std::get_if<bool*>(&field))
            form.checks[check++] = **flag;
        else if (const auto* whole = std::get_if<qint16*>(&field))
            form.boxes[box++] = QString::number(**whole);
        else
            form.boxes[box++] = numbers::boxFormSingleForVal(*std::get<float*>(field));
    }
    return form;
}

Result<FilterReadings> readForm(const FilterForm& form)
{
    FilterReadings readings;
    readings.checks = form.checks;
    for (size_t i = 0; i < form.boxes.size(); ++i) {
        // Text with no leading number reads as 0. Only a number too large for a double gives no
        // value, and then the whole read fails.
        const std::optional<double> value = numbers::valChecked(form.boxes[i]);
        if (!value)
            return AppError::overflow();
        readings.numbers[i] = *value;
    }
    return readings;
}

Result<FilterSettings> settingsOf(const FilterReadings& readings)
{
    FilterSettings settings;
    size_t check = 0;
    size_t box = 0;
    for (const comma::Field& field : settings.fields()) {
        if (auto* const* flag = std::get_if<bool*>(&field)) {
            **flag = readings.checks[check++];
        } else if (auto* const* whole = std::get_if<qint16*>(&field)) {
            // The only whole-number field is the altitude. 21.5 rounds to 22 and 22.5 rounds to
            // 22. A value outside the qint16 range gives no result, which is reported as an
            // overflow.
            const auto rounded = numbers::roundToWhole<qint16>(readings.numbers[box++]);
            if (!rounded)
                return AppError::overflow();
            **whole = *rounded;
        } else {
            const double value = readings.numbers[box++];
            // A value that does not fit in a float, such as 1e39, is refused here rather than
            // narrowed.
            if (std::abs(value) > std::numeric_limits<float>::max())
                return AppError::overflow();
            *std::get<float*>(field) = static_cast<float>(value);
        }
    }
    return settings;
}

std::array<QString, kCatalogCount> filterWhereClauses(const FilterReadings& readings)
{
    const Bounds bounds(readings);
    std::array<QString, kCatalogCount> clauses;
    // Each clause goes into the slot that indexOf gives for its catalog, so the array order does
    // not depend on the order of these calls.
    const auto set = [&clauses](Catalog c, const QString& text) {
        clauses[static_cast<size_t>(indexOf(c))] = text;
    };
    set(Catalog::SAOStars, kTrue);
    set(Catalog::Messier, typeClauses(readings, false));
    set(Catalog::Caldwell, typeClauses(readings, false));
    set(Catalog::NGC, typeClauses(readings, true));
    set(Catalog::IC, typeClauses(readings, true));
    // The deep-sky catalog has no usable types: only the galaxy bounds apply.
    set(Catalog::DSO, readings.check(Check::Gal)
                          ? QStringLiteral("WHERE (False or (val(Magnitude) between ") +
                                bounds(Box::GalMin, Box::GalMax) + QLatin1Char(')')
                          : kTrue);
    set(Catalog::User, QStringLiteral("WHERE (val(Magnitude) between ") +
                           bounds(Box::UserMagMin, Box::UserMagMax));
    // A double's magnitude text is "primary,secondary" (val stops at the
    // comma) and its separation is kept in Info.
    set(Catalog::Doubles,
        QStringLiteral("WHERE (val(Magnitude) between ") + bounds(Box::DSMagMin, Box::DSMagMax) +
            QStringLiteral(" and ((Val(Mid(Magnitude, Instr(Magnitude, ',') + 1, 100)) - "
                           "Val(Magnitude)) between ") +
            bounds(Box::DSMagDifMin, Box::DSMagDifMax) +
            QStringLiteral(" and (val(Info) between ") + bounds(Box::DSSepMin, Box::DSSepMax));
    return clauses;
}

bool altitudeAccepted(double degrees)
{
    return degrees >= 0 && degrees <= 80;
}

QString altitudeRefusal()
{
    return QStringLiteral("Please select a value between 0 and 80");
}

FilterOk applyFilterForm(const FilterForm& form, const QString& iniPath, FilterSettings& settings,
                         CatalogQueries& queries)
{
    // The altitude is checked before anything else, even when its check box is clear. Text that is
    // too large to read skips this check and is reported by readForm as an overflow.
    const std::optional<double> altitude = numbers::valChecked(form.box(Box::MinAlt));
    if (altitude && !altitudeAccepted(*altitude))
        return {FilterOk::Outcome::AltitudeRefused, {}};

    const Result<FilterReadings> readings = readForm(form);
    if (!readings)
        return {FilterOk::Outcome::Failed, readings.error()};
    const Result<FilterSettings> stored = settingsOf(readings.value());
    if (!stored)
        return {FilterOk::Outcome::Failed, stored.error()};
    const auto clauses = filterWhereClauses(readings.value());
    // The file is written before the settings are replaced, so a failed write leaves the settings
    // and the clauses as they were.
    if (const Status written = saveFilterSettings(iniPath, stored.value()))
        return {FilterOk::Outcome::Failed, *written};

    settings = stored.value();
    // This relies on the queries sharing the clauses' indexOf order.
    for (size_t i = 0; i < queries.size(); ++i)
        queries[i].FilterWhere = clauses[i];
    return {FilterOk::Outcome::Applied, {}};
}

int filterTop(qint64 callerTop, qint64 callerHeight, int screenTop, int screenBottom,
              int dialogHeight)
{
    // With a caller top of 1000 and a height of 7000, wanted is 1000 + 7000 - 5800 = 2200. The
    // 64-bit sums keep large pixel-derived twips from overflowing.
    const qint64 wanted = callerTop + callerHeight - kDialogOuterHeightTwips;
    // Taking the max with screenTop keeps lowest at or above screenTop, which clamp needs. With a
    // screen from 0 to 9000 and a dialog 5430 high, lowest is 3570, so 2200 stays as it is and
    // -500 becomes 0.
    const qint64 lowest = std::max<qint64>(screenTop, qint64{screenBottom} - dialogHeight);
    return static_cast<int>(std::clamp<qint64>(wanted, screenTop, lowest));
}

} // namespace stelvane::filter

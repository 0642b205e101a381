#include "core/Settings.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace stelvane {

std::vector<comma::Field> SetupSettings::fields()
{
    return {&ScopeType,  &CommPort, &DataFolder,  &FirstRun,    &UseWindowsTimeZone,
            &MyTimeZone, &EastWest, &LongDeg,     &LongMin,     &NorthSouth,
            &LatDeg,     &LatMin,   &MinAltLimit, &MaxAltLimit, &UseAltLimit,
            &ObjectColor};
}

std::vector<comma::Field> FilterSettings::fields()
{
    return {&AltFilterOn, &MinAlt,      &GalOn,      &GalMax,    &GalMin,   &GCOn,     &GCMax,
            &GCMin,       &OCOn,        &OCMax,      &OCMin,     &PNOn,     &PNMax,    &PNMin,
            &NebOn,       &NebMax,      &NebMin,     &DSSepMax,  &DSSepMin, &DSMagMax, &DSMagMin,
            &DSMagDifMax, &DSMagDifMin, &UserMagMax, &UserMagMin};
}

namespace {

template <typename Settings> Status writeRecord(const QString& path, Settings settings)
{
    const Result<QString> record = comma::Writer().fields(settings.fields()).record();
    if (!record)
        return record.error();
    return comma::writeFileAtomically(path, record.value());
}

} // namespace

Loaded<SetupSettings> loadSetupSettings(const QString& path, const QString& defaultDataFolder)
{
    Loaded<SetupSettings> result;
    result.values.DataFolder = defaultDataFolder;
    if (!QFileInfo::exists(path))
        return result;

    const Result<QString> text = comma::readFile(path);
    if (!text) {
        result.error = text.error();
        return result;
    }
    // Read into a copy so that the fields a failure leaves unread keep
    // their defaults rather than half-read values.
    comma::Reader reader(text.value());
    SetupSettings read = result.values;
    int count = 0;
    const Status status = reader.read(read.fields(), &count);
    read.DataFolder =
        withTrailingSlash(read.DataFolder.isEmpty() ? defaultDataFolder : read.DataFolder);
    result.values = read;
    if (status && status->number == AppError::InputPastEnd) {
        // Files cut short by an early Cancel of the set-up dialog lack the
        // marker colour: repair them quietly.
        result.values.ObjectColor = SetupSettings{}.ObjectColor;
        result.error = saveSetupSettings(path, result.values);
        return result;
    }
    result.error = status;
    return result;
}

Status saveSetupSettings(const QString& path, const SetupSettings& settings)
{
    return writeRecord(path, settings);
}

Loaded<FilterSettings> readFilterSettings(const QString& path)
{
    Loaded<FilterSettings> result;
    const Result<QString> text = comma::readFile(path);
    if (!text) {
        result.error = text.error();
        return result;
    }
    comma::Reader reader(text.value());
    result.error = reader.read(result.values.fields());
    return result;
}

Status saveFilterSettings(const QString& path, const FilterSettings& settings)
{
    return writeRecord(path, settings);
}

Loaded<FilterSettings> loadOrCreateFilterSettings(const QString& path)
{
    if (QFileInfo::exists(path))
        return readFilterSettings(path);
    Loaded<FilterSettings> result;
    result.error = saveFilterSettings(path, result.values);
    return result;
}

Loaded<std::vector<RecentList>> loadRecentLists(const QString& path)
{
    Loaded<std::vector<RecentList>> result;
    if (!QFileInfo::exists(path))
        return result;
    const Result<QString> text = comma::readFile(path);
    if (!text) {
        result.error = text.error();
        return result;
    }
    comma::Reader reader(text.value());
    while (!reader.atEnd() && static_cast<int>(result.values.size()) < kMaxRecentLists) {
        RecentList entry;
        // A title without its path is not offered.
        if (Status s = reader.read({&entry.title, &entry.path})) {
            result.error = s;
            break;
        }
        result.values.push_back(entry);
    }
    return result;
}

Status saveRecentLists(const QString& path, const std::vector<RecentList>& lists)
{
    QString text;
    int count = 0;
    for (const RecentList& entry : lists) {
        if (count++ == kMaxRecentLists)
            break;
        text += comma::Writer().text(entry.title).text(entry.path).line();
    }
    return comma::writeFileAtomically(path, text);
}

} // namespace stelvane

#include "core/ProgramState.h"

#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace stelvane {

QDateTime startUserDate(const QDateTime& now)
{
    if (now.time().hour() < 6)
        return now;
    return QDateTime(now.date(), QTime(22, 0), now.timeZone());
}

QString chartDateText(const QDateTime& userDate)
{
    const QLocale locale;
    // Seconds and the separator before them ("HH:mm:ss", "h.mm.ss AP").
    static const QRegularExpression seconds(QStringLiteral("[^\\w\\s']?s+"));
    const QString time = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return locale.toString(userDate.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(userDate.time(), time);
}

void initSettings(ProgramState& state, const ProgramFolder& folder, const QDateTime& now,
                  Messenger& messages)
{
    const auto report = [&messages](const Status& status) {
        if (status)
            messages.showError(*status);
    };

    const QString dataFolder = folder.defaultDataFolder();
    if (!QDir(dataFolder).exists() && !QDir().mkpath(dataFolder))
        report(AppError::make(
            AppError::PathAccess,
            QStringLiteral("Path/File access error: cannot create %1").arg(dataFolder)));

    state.RedScreenOn = false;
    state.FilterOn = false;
    state.OpenListCount = 0;
    state.PrintCopies = 1;
    state.ImportHasHeader = true;
    state.CatalogQuery = startCatalogQueries();
    state.UserDate = startUserDate(now);
    state.SearchUserColumn = QStringLiteral("ObjectNum");

    auto setup = loadSetupSettings(folder.file(QStringLiteral("Stelvane.ini")), dataFolder);
    state.Setup = setup.values;
    report(setup.error);
    report(seedUserCatalog(state.Setup.DataFolder,
                           folder.suppliedFile(QStringLiteral("StelvaneUserList.mdb"))));

    auto filter = loadOrCreateFilterSettings(folder.file(QStringLiteral("Filter.ini")));
    state.Filter = filter.values;
    report(filter.error);

    auto recent = loadRecentLists(folder.file(QStringLiteral("STVLMRU.dat")));
    state.MRUList = recent.values;
    report(recent.error);

    state.ListFolder = state.Setup.DataFolder;
    state.ImportFolder = state.Setup.DataFolder;
    for (int i = 1; i <= kMaxOpenLists; ++i)
        state.OpenListFiles[static_cast<size_t>(i)].clear();
}

QStringList filesInUse(const ProgramState& state, const ProgramFolder& folder)
{
    QStringList files;
    for (const RecentList& list : state.OpenListInfo)
        files << list.path;
    for (const char* supplied : {"Stelvane.mdb", "StelvaneUserList.mdb", "StelvaneTemplate.tmp"})
        files << folder.suppliedFile(QString::fromLatin1(supplied));
    files << userCatalogPath(state.Setup.DataFolder);
    for (const char* own : {"Stelvane.ini", "Filter.ini", "STVLMRU.dat"})
        files << folder.file(QString::fromLatin1(own));
    return files;
}

std::optional<double> secondsToDecimal(const QString& seconds)
{
    const std::optional<double> value = numbers::valChecked(seconds);
    if (!value)
        return std::nullopt;
    return numbers::roundHalfEven(*value / 60.0, 2);
}

} // namespace stelvane

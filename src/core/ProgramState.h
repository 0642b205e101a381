#pragma once

#include "core/Catalogs.h"
#include "core/Settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace stelvane {

class Messenger;
class ProgramFolder;

constexpr int kMaxOpenLists = 9;

// The state the whole program shares for one run. It is made once at start
// and handed to the windows that read or change it.
struct ProgramState
{
    SetupSettings Setup;
    FilterSettings Filter;

    bool FilterOn = false;
    int FilterTop = 0; // twips; wide enough for tall stacked desktops
    bool FilterCancelled = false;
    CatalogQueries CatalogQuery = startCatalogQueries();
    QDateTime UserDate;

    // Open lists: in the order of opening, and by window slot (entries
    // 1..9 hold the path shown in that slot, empty when free).
    int OpenListCount = 0;
    std::vector<RecentList> OpenListInfo;
    std::array<QString, kMaxOpenLists + 1> OpenListFiles;
    QString ListFolder;
    std::vector<RecentList> MRUList; // newest first, at most five

    QString ClearGotoChoice;
    QString ImportFolder;
    bool ImportHasHeader = true;
    QString PrinterName;
    QString PrintStyle;
    qint16 PrintCopies = 1;
    QString SearchUserText;
    QString SearchUserColumn = QStringLiteral("ObjectNum");
    bool RedScreenOn = false;

    CatalogQueryTexts& query(Catalog c) { return CatalogQuery[static_cast<size_t>(indexOf(c))]; }
    const CatalogQueryTexts& query(Catalog c) const
    {
        return CatalogQuery[static_cast<size_t>(indexOf(c))];
    }
};

// The chart date at start: the moment itself in the small hours (before
// 06:00), else 22:00 of the same day, even when that has passed.
QDateTime startUserDate(const QDateTime& now);

// The chart date as the windows and printed pages write it: the short date
// and the short time, hours and minutes without seconds whatever the
// locale's short time form holds.
QString chartDateText(const QDateTime& userDate);

// Fills the state at start: creates the data folder, sets the run's
// defaults, reads Stelvane.ini, Filter.ini (written with defaults when
// missing) and STVLMRU.dat. A failure is shown through messages and the
// start goes on with the next step.
void initSettings(ProgramState& state, const ProgramFolder& folder, const QDateTime& now,
                  Messenger& messages);

// The files the program reads and writes as its own during the run: the
// open lists, the catalog databases and the list template, the settings,
// filter and recent-list files. No file the user names for output (a PDF)
// may replace one of them.
QStringList filesInUse(const ProgramState& state, const ProgramFolder& folder);

// Seconds typed as text, as decimal minutes rounded to two places; nullopt
// when the number is too large for a double (the runtime's overflow).
std::optional<double> secondsToDecimal(const QString& seconds);

} // namespace stelvane

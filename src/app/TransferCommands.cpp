/*
 * Ties the File menu's export and import actions, found by object name, to StelvaneMain. Exports
 * go through exportList and imports into the current list go through importIntoActiveList, and
 * both need an active list window; the user-catalog import needs none. During a list import the
 * window is held by a HeldListWindow and its altitude timer is paused by TimerPause. Afterwards
 * the window is requeried if it is still open.
 */
#include "app/TransferCommands.h"

#include "app/StelvaneMain.h"
#include "core/Catalogs.h"
#include "listwindow/ListWindow.h"
#include "platform/Messenger.h"
#include "transfer/ExportDialogs.h"
#include "transfer/ImportDialogs.h"

#include <QAction>

namespace stelvane {

namespace {

const QString kNoListWindow =
    QStringLiteral("This command works on a list window. Make a list window the active window "
                   "and try again.");

// Keeps the list window's altitude timer off while an import writes to its
// file, and on again on every way out while the window is there.
class TimerPause
{
public:
    explicit TimerPause(const HeldListWindow& list) : m_list(list)
    {
        if (ListWindow* window = m_list.get())
            window->setAltitudeTimerEnabled(false);
    }
    // Asks the holder again, so a window that closed during the import is not touched.
    ~TimerPause()
    {
        if (ListWindow* window = m_list.get())
            window->setAltitudeTimerEnabled(true);
    }
    // Not copyable, so the timer is switched on only once per pause.
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    const HeldListWindow& m_list;
};

} // namespace

void connectTransferCommands(StelvaneMain& main)
{
    using transfer::ExportKind;
    const struct
    {
        const char* item;
        ExportKind kind;
    } exports[] = {{"mnuExporthcTour", ExportKind::Tour},
                   {"mnuExportPlanetarium", ExportKind::Palm},
                   {"mnuExportPSTVL", ExportKind::PocketStvl},
                   {"mnuExportCSV", ExportKind::Csv}};
    for (const auto& e : exports) {
        // The kind is copied so each lambda keeps its own value. main is captured by reference,
        // and passing it as the context object drops the connection together with it.
        const ExportKind kind = e.kind;
        QObject::connect(main.action(QString::fromLatin1(e.item)), &QAction::triggered, &main,
                         [&main, kind] { main.exportList(kind); });
    }
    QObject::connect(main.action(QStringLiteral("mnuImportCurrent")), &QAction::triggered, &main,
                     &StelvaneMain::ImportCurrent);
    QObject::connect(main.action(QStringLiteral("mnuImporthcTour")), &QAction::triggered, &main,
                     &StelvaneMain::ImporthcTourCurrent);
    QObject::connect(main.action(QStringLiteral("mnuImportUser")), &QAction::triggered, &main,
                     &StelvaneMain::ImportUserList);
}

void StelvaneMain::exportList(transfer::ExportKind kind)
{
    ListWindow* list = activeListWindow();
    if (!list) {
        m_messages.inform(QStringLiteral("Stelvane"), kNoListWindow, Messenger::Icon::Information);
        return;
    }
    runExport(kind, *list, m_messages, this);
}

void StelvaneMain::importIntoActiveList(bool tourFile)
{
    ListWindow* list = activeListWindow();
    if (!list) {
        m_messages.inform(QStringLiteral("Stelvane"), kNoListWindow, Messenger::Icon::Information);
        return;
    }
    // The window may close while the import's dialogs are open; the import
    // goes on into its file.
    const QString listPath = list->txtDataSource();
    // Declared before the pause, which keeps only a reference to it, so the holder outlives the
    // pause.
    const HeldListWindow held(*list);
    bool imported = false;
    {
        // The scope ends before the requery, so the altitude timer is on again by then.
        TimerPause pause(held);
        imported = tourFile ? runTourImport(listPath, m_state, m_messages, pickImportFile, this)
                            : runCsvImport(CsvImportTarget::CurrentList, listPath, m_state,
                                           m_messages, pickImportFile, this);
    }
    // The new rows show in the window's own sort, its first entry current.
    list = held.get();
    // The earlier pointer may not survive the dialogs, so the window is taken from the holder
    // again. Nothing is requeried when the import failed or the window has closed.
    if (imported && list)
        if (Status failed = list->requeryToFirstEntry())
            m_messages.inform(QStringLiteral("Stelvane"), failed->description,
                              Messenger::Icon::Critical);
}

void StelvaneMain::ImportCurrent()
{
    importIntoActiveList(false);
}

void StelvaneMain::ImporthcTourCurrent()
{
    importIntoActiveList(true);
}

void StelvaneMain::ImportUserList()
{
    // Writes into the user catalog file of the data folder, so no list window is needed; the
    // import's result is not used.
    runCsvImport(CsvImportTarget::UserCatalog, userCatalogPath(m_state.Setup.DataFolder), m_state,
                 m_messages, pickImportFile, this);
}

} // namespace stelvane

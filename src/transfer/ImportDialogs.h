#pragma once

#include "platform/AppError.h"
#include "transfer/Imports.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace stelvane {

class Messenger;
struct ProgramState;

// Picks the file to import: (parent, start folder, name filter) -> path, or
// empty when the user cancelled.
using ImportFilePicker =
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>;
// The standard open-file dialog titled "Select file to import from...".
ImportFilePicker importFileDialog();

// Where a CSV import goes.
enum class CsvImportTarget
{
    CurrentList,
    UserCatalog,
};

// The CSV import dialog: the header option and Import / Cancel.
class CsvImportDialog : public QDialog
{
    Q_OBJECT

public:
    CsvImportDialog(bool hasHeader, QWidget* parent = nullptr);

    bool hasHeader() const;
    // Shows "Importing, please wait..." in place of the option; the buttons
    // are disabled.
    void showWorking();
    // The import that Import runs before the dialog closes.
    void setImport(std::function<void()> import) { m_importWork = std::move(import); }

    // Import: the working label on the screen, then the import, then the
    // dialog closes.
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_importWork;
    QLabel* m_prompt;
    QCheckBox* m_header;
    QLabel* m_working;
    QPushButton* m_import;
    QPushButton* m_cancel;
};

// The tour import's window: only "Importing, please wait...".
class TourImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TourImportWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Reads a file into its target: (target, target path, file, has header).
using CsvImporter = std::function<Status(CsvImportTarget, const QString&, const QString&, bool)>;
Status importCsv(CsvImportTarget target, const QString& targetPath, const QString& file,
                 bool hasHeader);
// Reads a tour file into a list: (list path, file).
using TourImporter = std::function<Status(const QString&, const QString&)>;

// The CSV import into a list file or the user catalog (targetPath). Returns
// false when nothing was tried (the file dialog or the dialog cancelled).
bool runCsvImport(CsvImportTarget target, const QString& targetPath, ProgramState& state,
                  Messenger& messages, const ImportFilePicker& pick, QWidget* parent,
                  const CsvImporter& import = importCsv);

// The tour file import into a list file; false when the file dialog was
// cancelled.
bool runTourImport(const QString& listPath, ProgramState& state, Messenger& messages,
                   const ImportFilePicker& pick, QWidget* parent,
                   const TourImporter& import = transfer::importTourIntoList);

} // namespace stelvane

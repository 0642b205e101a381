#pragma once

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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

// The CSV import into a list file or the user catalog (targetPath). Returns
// false when nothing was tried (the file dialog or the dialog cancelled).
bool runCsvImport(CsvImportTarget target, const QString& targetPath, ProgramState& state,
                  Messenger& messages, const ImportFilePicker& pick, QWidget* parent);

// The tour file import into a list file; false when the file dialog was
// cancelled.
bool runTourImport(const QString& listPath, ProgramState& state, Messenger& messages,
                   const ImportFilePicker& pick, QWidget* parent);

} // namespace stelvane

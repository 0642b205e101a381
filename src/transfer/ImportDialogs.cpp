/*
 * Runs the two imports from the user's side: the file picker, the CSV dialog with its header
 * option, and the tour import's wait window. runCsvImport picks a file and opens CsvImportDialog
 * with the stored header choice. It hands the dialog a closure that saves the choice, runs the
 * importer under a busy cursor and reports. The dialog's accept runs that closure after painting
 * its working label, so the message appears while the dialog still says it is importing.
 * runTourImport shows TourImportWindow, runs its importer directly and reports the same way.
 */
#include "transfer/ImportDialogs.h"

#include "core/ProgramState.h"
#include "platform/BusyCursor.h"
#include "platform/EventWait.h"
#include "platform/Messenger.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"
#include "transfer/Imports.h"
#include "transfer/ListObjects.h"
#include "widgets/FileDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace stelvane {

namespace {

// CustomizeWindowHint with only the title hint gives a title bar with no close box, on a window of
// fixed size.
constexpr auto kNoCloseBox =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

const QString kProgramTitle = QStringLiteral("Stelvane");

void place(QWidget* widget, int left, int top, int width, int height)
{
    twips::setGeometry(widget, left, top, width, height);
}

// The label shared by both import windows, placed in twips where the option row of the CSV dialog
// sits.
QLabel* workingLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Importing, please wait..."), parent);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    place(label, 240, 120, 3255, 495);
    return label;
}

// The end of every import: its completion, the file's format failure, or
// any other failure in the standard box.
void report(const Status& failed, const QString& completion, Messenger& messages)
{
    restoreDefaultCursor();
    // A failure counts as a format failure when its description text equals that of
    // incorrectFileFormat(); it then gets a warning box instead of the standard error box.
    if (!failed)
        messages.inform(kProgramTitle, completion, Messenger::Icon::Information);
    else if (failed->description == transfer::incorrectFileFormat().description)
        messages.inform(kProgramTitle, failed->description, Messenger::Icon::Warning);
    else
        messages.showError(*failed);
}

// Shared by the CSV import into a list and the tour import.
const QString kListComplete = QStringLiteral("Import to current list is complete.");

} // namespace

ImportFilePicker importFileDialog()
{
    return [](QWidget* parent, const QString& folder, const QString& filter) {
        QFileDialog dialog(parent, QStringLiteral("Select file to import from..."), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        fitFileColumns(dialog);
        centreOverOwner(dialog);
        // Cancelling the dialog, or a dialog with no selection, gives an empty path, which the
        // callers take as "nothing to import".
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

CsvImportDialog::CsvImportDialog(bool hasHeader, QWidget* parent) : QDialog(parent, kNoCloseBox)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Importing"));
    setFixedSize(twips::toPixels(3735, this), twips::toPixels(915, this));

    m_prompt = new QLabel(QStringLiteral("Import File has header line:"), this);
    m_prompt->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    m_prompt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_prompt, 240, 120, 2535, 255);

    m_header = new QCheckBox(this);
    m_header->setObjectName(QStringLiteral("chkImportHasHeader"));
    m_header->setChecked(hasHeader);
    place(m_header, 3000, 120, 255, 255);
    // A system font wider than the one the prompt was drawn for widens the
    // dialog rather than cutting the prompt.
    const int promptWidth = m_prompt->sizeHint().width();
    // The sizes here are in pixels: a prompt wanting 200 against a width of 170 gives grow 30, so
    // the prompt widens by 30, the checkbox moves 30 right and the dialog grows 30.
    if (promptWidth > m_prompt->width()) {
        const int grow = promptWidth - m_prompt->width();
        m_prompt->resize(promptWidth, m_prompt->height());
        m_header->move(m_header->x() + grow, m_header->y());
        setFixedSize(width() + grow, height());
    }

    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_import->setObjectName(QStringLiteral("cmdOK"));
    m_import->setDefault(true);
    place(m_import, 600, 480, 1215, 375);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    place(m_cancel, 1920, 480, 1215, 375);

    m_working = workingLabel(this);
    m_working->hide();
    // Centred in whatever width the prompt needed.
    const int shift =
        (width() - (m_cancel->geometry().right() - m_import->x())) / 2 - m_import->x();
    // Centres the span from Import's left edge to Cancel's right edge. With a width of 250, Import
    // at 40 and Cancel's right at 209, the span is 169 and the shift is (250-169)/2-40 = 0. A
    // dialog widened to 280 gives 55-40 = 15.
    m_import->move(m_import->x() + shift, m_import->y());
    m_cancel->move(m_cancel->x() + shift, m_cancel->y());
    // The working label spans the whole, possibly widened, width so that its centred text sits in
    // the middle.
    m_working->setGeometry(0, m_working->y(), width(), m_working->height());

    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CsvImportDialog::hasHeader() const
{
    // Read when Import is pressed, not when the dialog opens.
    return m_header->isChecked();
}

void CsvImportDialog::showWorking()
{
    m_import->setEnabled(false);
    m_cancel->setEnabled(false);
    m_prompt->hide();
    m_header->hide();
    m_working->show();
}

void CsvImportDialog::accept()
{
    // Cancel is disabled only by showWorking, so a second accept during or after the import
    // returns at once instead of running the import again.
    if (!m_cancel->isEnabled())
        return;
    showWorking();
    // The label is on the screen before the import holds the program.
    paintOnScreen(this);
    // With no import set, Import only shows the label and closes the dialog.
    if (m_importWork)
        m_importWork();
    // The dialog closes only after the import and its message have returned. exec then gives
    // Accepted whether the import succeeded or failed.
    QDialog::accept();
}

// No close box: Cancel is the way out, and nothing stops a running import.
void CsvImportDialog::closeEvent(QCloseEvent* event)
{
    // Cancel is disabled only while the import works, so a close request is refused exactly then.
    if (m_cancel->isEnabled())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

TourImportWindow::TourImportWindow(QWidget* parent) : QDialog(parent, kNoCloseBox)
{
    setObjectName(QStringLiteral("ImporthcTour"));
    setWindowTitle(QStringLiteral("Importing"));
    setModal(true);
    // The window shows nothing but the working label, placed by workingLabel; the returned pointer
    // is not kept.
    setFixedSize(twips::toPixels(3735, this), twips::toPixels(690, this));
    workingLabel(this);
}

void TourImportWindow::closeEvent(QCloseEvent* event)
{
    // Every close request is refused; runTourImport hides the window itself once the message has
    // been shown.
    event->ignore();
}

Status importCsv(CsvImportTarget target, const QString& targetPath, const QString& file,
                 bool hasHeader)
{
    return target == CsvImportTarget::CurrentList
               ? transfer::importCsvIntoList(targetPath, file, hasHeader)
               : transfer::importCsvIntoUserCatalog(targetPath, file, hasHeader);
}

bool runCsvImport(CsvImportTarget target, const QString& targetPath, ProgramState& state,
                  Messenger& messages, const ImportFilePicker& pick, QWidget* parent,
                  const CsvImporter& import)
{
    // The picker starts in state.ImportFolder, which this function does not change.
    const QString file = pick(parent, state.ImportFolder,
                              QStringLiteral("Comma Separated File (*.csv *.txt);;All Files (*)"));
    if (file.isEmpty())
        return false;
    // The dialog starts from the stored header choice. The closure writes the user's choice back
    // only when Import is pressed, so Cancel leaves the state as it was.
    CsvImportDialog dialog(state.ImportHasHeader, parent);
    dialog.setObjectName(target == CsvImportTarget::CurrentList
                             ? QStringLiteral("frmImportCurrent")
                             : QStringLiteral("frmImportUserList"));
    centreOnScreen(dialog, parent);
    // The dialog stays on the screen, saying it works, until the message.
    dialog.setImport([&] {
        state.ImportHasHeader = dialog.hasHeader();
        Status failed;
        {
            // The busy cursor is scoped to the import alone and ends before the message box.
            BusyCursor busy;
            failed = import(target, targetPath, file, state.ImportHasHeader);
        }
        report(failed,
               target == CsvImportTarget::CurrentList
                   ? kListComplete
                   : QStringLiteral("Import to User Supplied List is complete."),
               messages);
    });
    // True when Import ran the import, whatever its outcome; false for Cancel.
    return dialog.exec() == QDialog::Accepted;
}

bool runTourImport(const QString& listPath, ProgramState& state, Messenger& messages,
                   const ImportFilePicker& pick, QWidget* parent, const TourImporter& import)
{
    // The hand-control programs' own tour folders are Windows folders; the
    // import starts where every import starts.
    const QString file =
        pick(parent, state.ImportFolder, QStringLiteral("hcAnywhere Tour Files (*.hct)"));
    if (file.isEmpty())
        return false;
    TourImportWindow window(parent);
    centreOnScreen(window, parent);
    // The label is on the screen before the import holds the program.
    paintOnScreen(&window);
    Status failed;
    {
        BusyCursor busy;
        failed = import(listPath, file);
    }
    // The message comes before the window is hidden, so the window stays on the screen until the
    // user has read the outcome.
    report(failed, kListComplete, messages);
    window.hide();
    // True once a file was chosen, even when the import failed.
    return true;
}

} // namespace stelvane

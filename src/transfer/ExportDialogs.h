#pragma once

#include "transfer/Exports.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace stelvane {

class ListWindow;
class Messenger;

// The dialog that says what an export writes, with OK and Cancel.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(transfer::ExportKind kind, QWidget* parent = nullptr);

    static QString caption(transfer::ExportKind kind);
    static QString explanation(transfer::ExportKind kind);
};

// "Creating file, please wait..." while an export writes; the tour export's
// form then says where the file went and waits for OK.
class ExportWaitForm : public QDialog
{
    Q_OBJECT

public:
    ExportWaitForm(transfer::ExportKind kind, QWidget* parent = nullptr);

    // Turns the form into the tour export's report.
    void showPlacement(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // No cancel button: Esc does nothing.
    void reject() override {}

private:
    QLabel* m_label;
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

// "Export Complete": one file, or the three-line box of numbered files.
class ExportCompleteBox : public QDialog
{
    Q_OBJECT

public:
    ExportCompleteBox(bool severalFiles, QWidget* parent = nullptr);
};

// Writes the export file(s) of a list.
using ExportWriter =
    std::function<Result<transfer::ExportResult>(transfer::ExportKind, const QString& listPath)>;

// The whole export of the list: dialog, quarter-second pause, wait form,
// writer, completion box. Returns when the last of them has closed.
void runExport(transfer::ExportKind kind, ListWindow& list, Messenger& messages, QWidget* parent,
               const ExportWriter& write = transfer::exportList);

} // namespace stelvane

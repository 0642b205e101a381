#pragma once

#include "PrintJobs.h"
#include "listwindow/ListWindow.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace stelvane {

// "Printing, please wait...": shown modally while the job runs, then closed.
class PrintingWait : public QDialog
{
    Q_OBJECT

public:
    using Job = std::function<void(PrintingWait& wait)>;

    PrintingWait(Job job, QWidget* parent);
    // Shows the window, runs the job once it is on screen and painted,
    // closes it.
    static void run(QWidget* parent, Job job);
    // Paints the window on the screen again, where a dialog that the job
    // showed over it has gone, before the job's work blocks.
    void repaintOnScreen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Job m_job;
    bool m_started = false;
};

// What both print dialogs share: the printer list, the copies box with its
// arrows, the printer preselected from PrinterName on every activation.
class PrintDialogBase : public QDialog
{
    Q_OBJECT

public:
    QComboBox* cmbCurrentPrinter() const { return m_printer; }
    QLineEdit* txtCopies() const { return m_copies; }

protected:
    PrintDialogBase(PrintContext& context, const QString& caption, QWidget* parent);
    // Places the copies row and the two buttons (twips).
    void placeControls(int copiesTop, int buttonsLeft);
    // Reads the copies into PrintCopies; false (with the message) when the
    // box holds no whole number.
    bool takeCopies();
    // Stores the chosen printer in PrinterName.
    void takePrinter();
    void selectStoredPrinter();
    // Hides the dialog and waits the quarter second before printing.
    void hideAndPause();
    // The target of the chosen printer; for the PDF file printer the file is
    // asked for first, and nullptr means the user cancelled or chose a file
    // the program uses (which is said).
    std::unique_ptr<PrintTarget> chooseTarget(const QString& suggestedPdf);
    bool event(QEvent* event) override;

    PrintContext& m_context;
    QPushButton* m_ok;
    QPushButton* m_cancel;

private:
    QComboBox* m_printer;
    QLineEdit* m_copies;
    QWidget* m_copiesLabel;
    QWidget* m_outputLabel;
    QWidget* m_upDown;
};

// "Print List": the printer, the style and the copies of the active list.
class PrintOptions : public PrintDialogBase
{
    Q_OBJECT

public:
    PrintOptions(PrintContext& context, ListWindow& list, QWidget* parent = nullptr);

    QRadioButton* styleButton(const QString& style) const;
    // OK ("Print").
    void print();

private:
    HeldListWindow m_list;
    QString m_listPath;
    std::vector<std::pair<QString, QRadioButton*>> m_styles;
};

// "Print Alignment Chart": modeless; it prints the alignment chart page.
class AlignPrintOptions : public PrintDialogBase
{
    Q_OBJECT

public:
    explicit AlignPrintOptions(PrintContext& context, QWidget* parent = nullptr);
    void print();
    // Repaints the main window's active child before printing, when there is
    // one.
    std::function<void()> refreshActiveChild;
};

} // namespace stelvane

/*
 * Printing dialogs. PrintingWait is a modal "Printing" window that runs a job once it is on screen
 * and then closes. PrintDialogBase holds the printer list, the copies box with its arrows and the
 * Print and Cancel buttons shared by PrintOptions, for a list window, and AlignPrintOptions, for
 * the alignment chart. Both print methods follow one order: take the copies, hide, take the
 * printer, choose a target, run the job under PrintingWait, then end the dialog. PrinterName and
 * PrintCopies in the program state carry the choices between dialogs.
 */
#include "PrintDialogs.h"

#include "PrintLayout.h"
#include "core/ProgramState.h"
#include "listwindow/ListWindow.h"
#include "platform/EventWait.h"
#include "platform/Messenger.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvane {

namespace {

// Long enough for a window manager to take a closed dialog off the screen.
constexpr int kDialogGoneMs = 100;

} // namespace

// Only the title hint is set, so the window shows no close button while the job runs.
PrintingWait::PrintingWait(Job job, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_job(std::move(job))
{
    setObjectName(QStringLiteral("PrintingWait"));
    setWindowTitle(QStringLiteral("Printing"));
    setModal(true);
    setFixedSize(twips::toPixels(3735, this), twips::toPixels(705, this));
    auto* label = new QLabel(QStringLiteral("Printing, please wait..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void PrintingWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started makes sure the job runs once, even if the window is shown again.
    if (m_started)
        return;
    m_started = true;
    // Once the window is on screen: the job, then the window goes.
    QTimer::singleShot(0, this, [this] {
        paintOnScreen(this);
        m_job(*this);
        // accept ends the exec in run, so run returns only after the job is done.
        accept();
    });
}

void PrintingWait::run(QWidget* parent, Job job)
{
    PrintingWait wait(std::move(job), parent);
    centreOverOwner(wait);
    wait.exec();
}

void PrintingWait::repaintOnScreen()
{
    // The window manager takes the closed dialog's frame away on its own
    // time; the place it leaves is repainted once it is gone.
    letWindowsRepaint(kDialogGoneMs);
    repaint();
}

PrintDialogBase::PrintDialogBase(PrintContext& context, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context)
{
    setWindowTitle(caption);
    auto* output = new QLabel(QStringLiteral("Output to:"), this);
    output->setObjectName(QStringLiteral("Label2"));
    m_outputLabel = output;
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cmbCurrentPrinter"));
    m_printer->setEditable(false);
    auto* copies = new QLabel(QStringLiteral("Number of Copies:"), this);
    copies->setObjectName(QStringLiteral("Label1"));
    m_copiesLabel = copies;
    m_copies = new QLineEdit(QStringLiteral("1"), this);
    m_copies->setObjectName(QStringLiteral("txtCopies"));

    // The arrows step the box between 0 and 10; typing may go beyond.
    m_upDown = new QWidget(this);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(m_upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // One up arrow and one down arrow, added in that order.
    for (const int step : {1, -1}) {
        auto* arrow = new QToolButton(m_upDown);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrows->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, step] {
            // Text that does not parse counts as 0, so "abc" and up give 1, and "12" and down give
            // 11, clamped to 10.
            const int now = parseCopies(m_copies->text()).value_or(0);
            m_copies->setText(QString::number(std::clamp(now + step, 0, 10)));
        });
    }

    m_ok = new QPushButton(QStringLiteral("Print"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The printer of this run, else the system's default; a printer is
    // always selected, so Print never finds none.
    ProgramState& state = m_context.state;
    const QStringList names = m_context.printers();
    // A stored name that is not among the printers is replaced by the system default when that is
    // listed, else by the first name.
    if (state.PrinterName.isEmpty() || !names.contains(state.PrinterName))
        state.PrinterName =
            names.contains(defaultPrinterName()) ? defaultPrinterName() : names.value(0);
    m_printer->addItems(names);
    selectStoredPrinter();
}

void PrintDialogBase::placeControls(int copiesTop, int buttonsLeft)
{
    twips::setGeometry(m_outputLabel, 240, 120, 855, 255);
    twips::setGeometry(m_printer, 120, 360, 3375, 315);
    twips::setGeometry(m_copiesLabel, 240, copiesTop, 1335, 255);
    twips::setGeometry(m_copies, 1680, copiesTop, 375, 285);
    twips::setGeometry(m_upDown, 2040, copiesTop, 240, 285);
    twips::setGeometry(m_ok, buttonsLeft, 120, 1215, 375);
    twips::setGeometry(m_cancel, buttonsLeft, 600, 1215, 375);
    // Labels measured for another font would cut their last letters.
    for (QWidget* label : {m_outputLabel, m_copiesLabel})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // The copies box moves right only when the widened label reaches it, to 4 pixels past the
    // label. The arrows follow 1 pixel past the box.
    m_copies->move(std::max(m_copies->x(), m_copiesLabel->geometry().right() + 4), m_copies->y());
    m_upDown->move(m_copies->geometry().right() + 1, m_upDown->y());
}

bool PrintDialogBase::takeCopies()
{
    const auto copies = parseCopies(m_copies->text());
    if (!copies) {
        // On bad input the dialog stays open, with the focus back in the box.
        m_context.messages.inform(QStringLiteral("Error"), kCopiesMessage,
                                  Messenger::Icon::Critical);
        m_copies->setFocus();
        return false;
    }
    // Zero copies is stored too; each print method treats fewer than one copy as nothing to print.
    m_context.state.PrintCopies = *copies;
    return true;
}

void PrintDialogBase::takePrinter()
{
    m_context.state.PrinterName = m_printer->currentText();
}

void PrintDialogBase::selectStoredPrinter()
{
    const int index = m_printer->findText(m_context.state.PrinterName);
    m_printer->setCurrentIndex(index >= 0 ? index : 0);
}

void PrintDialogBase::hideAndPause()
{
    hide();
    // The pause of 250 is made only when the context provides a pause function.
    if (m_context.pause)
        m_context.pause(250);
}

std::unique_ptr<PrintTarget> PrintDialogBase::chooseTarget(const QString& suggestedPdf)
{
    const QString printer = m_context.state.PrinterName;
    QString pdfPath;
    // The PDF printer asks for a file. A cancelled picker or a file already in use returns no
    // target, and the caller then ends the dialog without printing.
    if (printer == kPdfPrinterName) {
        pdfPath = m_context.pickPdfFile(parentWidget(), suggestedPdf);
        if (pdfPath.isEmpty())
            return nullptr;
        if (!fileInUseAt(pdfPath, m_context.filesInUse()).isEmpty()) {
            m_context.messages.inform(QStringLiteral("Error"), pdfFileInUseText(pdfPath),
                                      Messenger::Icon::Warning);
            return nullptr;
        }
    }
    return m_context.target(printer, pdfPath);
}

bool PrintDialogBase::event(QEvent* e)
{
    // Each activation selects PrinterName again, since the other dialog may have changed it in the
    // meantime.
    if (e->type() == QEvent::WindowActivate)
        selectStoredPrinter();
    return QDialog::event(e);
}

PrintOptions::PrintOptions(PrintContext& context, ListWindow& list, QWidget* parent)
    : PrintDialogBase(context, QStringLiteral("Print List"), parent), m_list(list),
      m_listPath(list.txtDataSource())
{
    setObjectName(QStringLiteral("PrintOptions"));
    setModal(true);
    setFixedSize(twips::toPixels(5040, this), twips::toPixels(2730, this));
    placeControls(2325, 3720);

    auto* frame = new QGroupBox(QStringLiteral("Print Style"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    twips::setGeometry(frame, 120, 780, 3375, 1425);
    auto* column = new QVBoxLayout(frame);
    // The four options fill the frame's height; the style's default margins
    // and spacing would squeeze them below their indicators' height.
    column->setContentsMargins(column->contentsMargins().left(), 0, 0, 0);
    column->setSpacing(0);
    const struct
    {
        const char* name;
        const char* caption;
        const QString& style;
    } styles[] = {
        {"optCompact", "Compact List", printstyle::Compact},
        {"optComments", "List with Comment Area", printstyle::Comments},
        {"optChart", "Star Chart with Labels", printstyle::Chart},
        {"optChartNoLabels", "Star Chart no Labels", printstyle::ChartNoLabels},
    };
    for (const auto& s : styles) {
        auto* button = new QRadioButton(QString::fromLatin1(s.caption), frame);
        button->setObjectName(QString::fromLatin1(s.name));
        column->addWidget(button);
        m_styles.emplace_back(s.style, button);
    }
    // Compact is checked first. print stores the checked style's name; the buttons share one
    // frame, so only one is checked at a time.
    m_styles.front().second->setChecked(true);
    txtCopies()->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &PrintOptions::print);
}

QRadioButton* PrintOptions::styleButton(const QString& style) const
{
    for (const auto& [name, button] : m_styles)
        if (name == style)
            return button;
    return nullptr;
}

void PrintOptions::print()
{
    ProgramState& state = m_context.state;
    for (const auto& [name, button] : m_styles)
        if (button->isChecked())
            state.PrintStyle = name;
    if (!takeCopies())
        return;
    hideAndPause();
    takePrinter();
    const QString style = state.PrintStyle;
    const int copies = state.PrintCopies;
    // With fewer than one copy, no target is asked for: an empty job shows the wait window briefly
    // and the dialog accepts.
    if (copies < 1) {
        PrintingWait::run(parentWidget(), [](PrintingWait&) {});
        accept();
        return;
    }
    const QFileInfo file(m_listPath);
    const auto target =
        chooseTarget(file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".pdf")));
    if (!target) {
        reject();
        return;
    }
    // run returns only after the job, so the references to target, style and copies the job
    // captures are still live while it runs.
    PrintingWait::run(parentWidget(), [&](PrintingWait& wait) {
        if (isChartStyle(style)) {
            m_context.askChartDate(state.UserDate, parentWidget());
            // The date dialog opens over the wait window; repainting afterwards clears the space
            // the date dialog left.
            wait.repaintOnScreen();
        }
        // The list window may have closed meanwhile; its file still prints.
        if (ListWindow* list = m_list.get())
            list->refresh();
        // The job reads the list from its file, so the printout does not depend on the list window
        // being open.
        auto read = readListPrintData(m_listPath, m_context.catalogPath, isChartStyle(style));
        if (!read) {
            m_context.messages.showError(read.error());
            return;
        }
        printListCopies(m_context, *target, read.value(), style, copies);
    });
    accept();
}

AlignPrintOptions::AlignPrintOptions(PrintContext& context, QWidget* parent)
    : PrintDialogBase(context, QStringLiteral("Print Alignment Chart"), parent)
{
    setObjectName(QStringLiteral("AlignPrintOptions"));
    // Modeless, so the alignment window can be used while this dialog is open.
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::toPixels(5040, this), twips::toPixels(1320, this));
    placeControls(885, 3720);
    txtCopies()->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &AlignPrintOptions::print);
}

void AlignPrintOptions::print()
{
    if (!takeCopies())
        return;
    hideAndPause();
    takePrinter();
    const int copies = m_context.state.PrintCopies;
    std::unique_ptr<PrintTarget> target;
    // With fewer than one copy there is no target; the wait window still shows and
    // refreshActiveChild still runs, but nothing is printed.
    if (copies >= 1) {
        target = chooseTarget(
            QDir(m_context.state.Setup.DataFolder).filePath(QStringLiteral("Alignment Stars.pdf")));
        if (!target) {
            close();
            return;
        }
    }
    PrintingWait::run(parentWidget(), [&](PrintingWait&) {
        // Nothing to repaint when no child window is active.
        if (refreshActiveChild)
            refreshActiveChild();
        if (target)
            printAlignmentCopies(m_context, *target, copies);
    });
    close();
}

} // namespace stelvane

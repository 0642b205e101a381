/*
 * Tests printing end to end. A list is printed through the PrintOptions dialog as a user would,
 * and the resulting PDF is read back as page text and word positions. Other cases send the job to
 * test printers that count copies, fail on the second copy or inspect the screen. The cases cover
 * page sizes per style, copies as separate jobs, chart placement, the stored printer's
 * preselection, errors shown through the recording messenger, a list window closed mid-print,
 * files a PDF must not replace, and failed writes that must leave the older PDF whole.
 */
#include "PrintFixture.h"
#include "platform/Database.h"
#include "platform/DrawSurface.h"
#include "printing/PrintDialogs.h"
#include "printing/PrintJobs.h"
#include "printing/PrintPages.h"
#include "support/FileDialogColumns.h"
#include "support/FileLimits.h"
#include "support/PdfReadBack.h"
#include "support/QtPrinters.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// "Print to PDF File" at the size it opens with: the type and the date show
// whole. Unlike the program's other pickers, it keeps Qt's own question
// before a file is replaced.
TEST(PdfFileDialog, ShowsEveryColumnWholeAndAsksBeforeReplacing)
{
    FileDialogFolder files;
    // The two files differ in size, so the type, size and date columns all have content to show.
    files.add(QStringLiteral("autumn.pdf"), "%PDF-1.4\n%%EOF\n");
    files.add(QStringLiteral("a winter list.pdf"), QByteArray(30000, 'x'));
    const QString suggested = files.folder.filePath(QStringLiteral("Spring list.pdf"));
    const QString picked = whileFileDialogShows(
        2,
        [&](QFileDialog& dialog, QTreeView& view) {
            EXPECT_EQ(dialog.windowTitle(), "Print to PDF File");
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog.selectedFiles().value(0), suggested);
            EXPECT_EQ(hiddenColumns(view), 0);
            expectShownWhole(view);
        },
        [&] { return PrintContext::askPdfFile(nullptr, suggested); });
    EXPECT_TRUE(picked.isEmpty());
}

class ListPrinting : public PrintFixture
{
protected:
    // Prints through the dialog as a user would: style, copies, Print.
    void printThroughDialog(const QString& style, const QString& copies)
    {
        // Building a new dialog on each call picks up whatever the context and state hold at that
        // moment.
        PrintOptions dialog(*context, list);
        dialog.styleButton(style)->setChecked(true);
        dialog.txtCopies()->setText(copies);
        dialog.print();
        // A result of 0 with the dialog still shown means print() neither accepted nor hid it.
        dialogStillOpen = dialog.result() == 0 && !dialog.isHidden();
    }

    int countIn(const QString& text, const QString& what) const { return text.count(what); }
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        // A missing file reads as a marker that cannot equal real contents, so a comparison fails
        // instead of matching an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Members are built after the base constructor, so listPath is already set when the fake
    // window opens it.
    FakeListWindow list{listPath};
    bool dialogStillOpen = false;
};

} // namespace

TEST_F(ListPrinting, CompactPagesHoldFifteenEntries)
{
    struct Case
    {
        int entries;
        std::vector<int> perPage;
    };
    const Case cases[] = {{16, {15, 1}}, {30, {15, 15}}, {0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The loop shares one fixture, so the previous case's entries are deleted before the new
        // ones are written.
        QSqlQuery(Database::open(listPath, Database::Mode::UserFile).value()->connection())
            .exec(QStringLiteral("DELETE FROM Objects"));
        writeEntries(c.entries);
        printThroughDialog(printstyle::Compact, QStringLiteral("1"));
        ASSERT_EQ(pdfPageCount(pdfPath()), static_cast<int>(c.perPage.size()));
        for (size_t p = 0; p < c.perPage.size(); ++p) {
            const QString text = pdfText(pdfPath(), static_cast<int>(p + 1));
            // Each page has one more occurrence of Object than it has entries, because the column
            // heading also contains the word.
            EXPECT_EQ(countIn(text, QStringLiteral("Object")), c.perPage[p] + 1)
                << "the heading and the entries";
            EXPECT_TRUE(text.contains(QStringLiteral("Autumn")));
            EXPECT_TRUE(text.contains(QStringLiteral("Page: %1").arg(p + 1)));
            EXPECT_TRUE(text.contains(QStringLiteral("Info/Constellation")));
        }
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ListPrinting, PageNumberStandsAtTheRightEdge)
{
    writeEntries(16);
    printThroughDialog(printstyle::Compact, QStringLiteral("1"));
    double right = 0;
    // The page number is the rightmost 2 on page 2. Letter paper is 612 pt wide; less an 18 pt
    // margin, that gives 594.
    for (const PdfWord& w : pdfWords(pdfPath()))
        if (w.page == 2 && w.text == QStringLiteral("2"))
            right = std::max(right, w.xMax);
    // Letter paper, quarter-inch margins: the printable area ends at 594 pt.
    EXPECT_NEAR(right, 594, 2);
}

TEST_F(ListPrinting, EntriesAsPrintedInTheUsersOrder)
{
    // Stored out of order: the table yields 3, 1, 2; the user built 1, 2, 3.
    Entry dbl{3, {}, {}, QStringLiteral("Albireo")};
    dbl.category = QStringLiteral("Double Star");
    dbl.objectNum = QStringLiteral("       123");
    Entry ngc{1, {}, {}, QStringLiteral("Andromeda")};
    ngc.category = QStringLiteral("NGC");
    ngc.objectNum = QStringLiteral("       224");
    Entry messier{2, {}, {}, QStringLiteral("Crab")};
    insertEntries(listPath, {dbl, ngc, messier});
    // Only the Crab row gets overlong fields: a 25-character type, a 20-character magnitude, and
    // an info of 40 letters followed by XYZ. All of them must be cut on the printout.
    QSqlQuery(Database::open(listPath, Database::Mode::UserFile).value()->connection())
        .exec(QStringLiteral("UPDATE Objects SET Type = '1234567890123456789012345', "
                             "Magnitude = '12345678901234567890', Info = '%1' WHERE Name = "
                             "'Crab'")
                  .arg(QString(40, u'i') + QStringLiteral("XYZ")));
    printThroughDialog(printstyle::Compact, QStringLiteral("1"));
    const QString text = pdfText(pdfPath(), 1);
    QStringList words;
    // Whole words are collected so the cut type and magnitude are matched exactly, not as parts of
    // longer text.
    for (const PdfWord& w : pdfWords(pdfPath()))
        words << w.text;
    EXPECT_TRUE(text.contains(QStringLiteral("Dbl * 123")));
    EXPECT_TRUE(text.contains(QStringLiteral("NGC 224")));
    EXPECT_LT(text.indexOf(QStringLiteral("Andromeda")), text.indexOf(QStringLiteral("Crab")));
    EXPECT_LT(text.indexOf(QStringLiteral("Crab")), text.indexOf(QStringLiteral("Albireo")));
    EXPECT_TRUE(words.contains(QStringLiteral("12345678901234567890")));
    EXPECT_TRUE(words.contains(QStringLiteral("1234567890123456")));
    // The type, cut at 20 characters, must not run on. The info stops at 35 letters, so neither a
    // 36th letter nor XYZ appears.
    EXPECT_FALSE(text.contains(QStringLiteral("123456789012345678901")));
    EXPECT_TRUE(text.contains(QString(35, u'i')));
    EXPECT_FALSE(text.contains(QString(36, u'i')));
}

TEST_F(ListPrinting, CommentsPagesHoldFiveEntriesWithNotes)
{
    writeEntries(6);
    printThroughDialog(printstyle::Comments, QStringLiteral("1"));
    // Six entries at five per page make two pages, and each entry carries its own notes heading.
    ASSERT_EQ(pdfPageCount(pdfPath()), 2);
    EXPECT_EQ(countIn(pdfText(pdfPath(), 1), QStringLiteral("Observation Notes:")), 5);
    EXPECT_EQ(countIn(pdfText(pdfPath(), 2), QStringLiteral("Observation Notes:")), 1);
}

TEST_F(ListPrinting, CopiesFollowOneAnotherWithPageNumbersFromOne)
{
    writeEntries(20);
    printThroughDialog(printstyle::Compact, QStringLiteral("3"));
    // Twenty entries take two Compact pages per copy, so three copies give six pages. Numbering
    // restarts with each copy, so odd pages read 1 and even pages read 2.
    ASSERT_EQ(pdfPageCount(pdfPath()), 6);
    for (int page = 1; page <= 6; ++page)
        EXPECT_TRUE(pdfText(pdfPath(), page)
                        .contains(QStringLiteral("Page: %1").arg(page % 2 == 1 ? 1 : 2)))
            << page;
}

TEST_F(ListPrinting, NoCopiesPrintNothingAndLettersKeepTheDialogOpen)
{
    writeEntries(3);
    // Zero copies is a valid number: nothing is printed and no message appears.
    printThroughDialog(printstyle::Compact, QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_TRUE(messages.messages.empty());

    // Letters, an empty field and a number beyond 16 bits each bring exactly one error, leave the
    // dialog shown, and write no file.
    for (const char* bad : {"abc", "", "40000"}) {
        SCOPED_TRACE(bad);
        messages.messages.clear();
        PrintOptions dialog(*context, list);
        // The dialog is shown so that isVisible can tell whether print() closed it.
        dialog.show();
        dialog.txtCopies()->setText(QString::fromLatin1(bad));
        dialog.print();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Please enter a whole number of copies."));
        EXPECT_FALSE(QFile::exists(pdfPath()));
    }
}

namespace {

// A printer that counts its jobs and draws into an image.
class CountingPrinter : public PrintTarget
{
public:
    // 816 by 1056 pixels is Letter paper at 96 pixels per inch.
    explicit CountingPrinter(int& jobs) : m_jobs(jobs), m_page(816, 1056, QImage::Format_RGB32) {}
    std::function<void()> onBeginCopy;
    DrawSurface* beginCopy() override
    {
        if (onBeginCopy)
            onBeginCopy();
        // Each copy gets a fresh surface on the same image; endCopy drops that surface and counts
        // one job.
        m_surface.emplace(&m_page);
        return &*m_surface;
    }
    bool endCopy() override
    {
        m_surface.reset();
        ++m_jobs;
        return true;
    }
    void abort() override { m_surface.reset(); }
    QString errorText() const override { return {}; }

private:
    int& m_jobs;
    QImage m_page;
    std::optional<DrawSurface> m_surface;
};

} // namespace

TEST_F(ListPrinting, EachCopyIsAJobOfItsOwnOnASystemPrinter)
{
    writeEntries(20);
    int jobs = 0;
    context->printers = [] { return QStringList{QStringLiteral("Office"), kPdfPrinterName}; };
    // With a system printer selected, the target factory receives that printer's name and an empty
    // PDF path.
    context->target = [&jobs](const QString& printer, const QString& pdf) {
        EXPECT_EQ(printer, QStringLiteral("Office"));
        EXPECT_TRUE(pdf.isEmpty());
        return std::make_unique<CountingPrinter>(jobs);
    };
    state.PrinterName = QStringLiteral("Office");
    printThroughDialog(printstyle::Compact, QStringLiteral("3"));
    // Three copies make three separate jobs, while the list window is refreshed only once for the
    // whole print.
    EXPECT_EQ(jobs, 3);
    EXPECT_EQ(list.refreshes, 1);
}

TEST_F(ListPrinting, TheStoredPrinterIsPreselectedAndCancelStoresNothing)
{
    context->printers = [] {
        return QStringList{QStringLiteral("Office"), QStringLiteral("Lab"), kPdfPrinterName};
    };
    state.PrinterName = QStringLiteral("Lab");
    {
        PrintOptions dialog(*context, list);
        EXPECT_EQ(dialog.cmbCurrentPrinter()->currentText(), QStringLiteral("Lab"));
        dialog.cmbCurrentPrinter()->setCurrentIndex(0);
        dialog.txtCopies()->setText(QStringLiteral("4"));
        // Cancel must leave the stored printer and copy count as they were, even though another
        // printer and 4 copies were entered.
        dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    }
    EXPECT_EQ(state.PrinterName, QStringLiteral("Lab"));
    EXPECT_EQ(state.PrintCopies, 1);
    // A printer gone from the system: one is still selected.
    state.PrinterName = QStringLiteral("Gone");
    // The stored printer is not in the list, yet the combo box still has a selection.
    PrintOptions dialog(*context, list);
    EXPECT_FALSE(dialog.cmbCurrentPrinter()->currentText().isEmpty());
}

TEST_F(ListPrinting, ChartPlacesObjectsAtTheirProjectedPlace)
{
    insertEntries(listPath, {dueSouthAt45(QStringLiteral("       891"))});
    Entry n98 = dueSouthAt45(QStringLiteral("        98"));
    n98.decDeg = 0; // higher up, elsewhere on the chart
    insertEntries(listPath, {n98});
    printThroughDialog(printstyle::Chart, QStringLiteral("1"));
    // The Chart style asks for the chart date exactly once, through the fixture's counting lambda.
    EXPECT_EQ(chartDateAsked, 1);
    ASSERT_EQ(pdfPageCount(pdfPath()), 1);
    // The label starts at the object's x, 25 twips below it; the page's
    // origin is the quarter-inch margin (360 twips).
    bool found = false;
    for (const PdfWord& w : pdfWords(pdfPath())) {
        // PDF positions are in points, and multiplying by 20 gives twips, the units of the
        // expected place. Words near the top of the page are skipped.
        if (w.text != QStringLiteral("N") || w.yMin < 300)
            continue;
        if (std::abs(w.xMin * 20 - (360 + 5800)) < 40 &&
            std::abs(w.yMin * 20 - (360 + 6200 + 2500 + 25)) < 60)
            found = true;
    }
    EXPECT_TRUE(found);
    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains(QStringLiteral("Objects Plotted")));
    // In the table of plotted objects, N 98 comes before N 891 because its number is
    // right-justified.
    EXPECT_LT(text.lastIndexOf(QStringLiteral("N 98")), text.lastIndexOf(QStringLiteral("N 891")));
    // The text tool closes up the three blanks of the site text.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Long: E127° 40' Lat: N26° 20'")));
}

TEST_F(ListPrinting, TwoHundredObjectsGiveOneHundredEightyTableEntries)
{
    std::vector<Entry> entries;
    for (int i = 1; i <= 200; ++i) {
        Entry e = dueSouthAt45(QStringLiteral("%1").arg(i, 10));
        e.displayOrder = i;
        e.decSign = QStringLiteral("+");
        // Declinations of 0 to 59 degrees north, repeating, keep every object above the horizon,
        // so all 200 are plotted.
        e.decDeg = i % 60; // on the meridian, all above the horizon
        e.decMinute = 0;
        entries.push_back(e);
    }
    insertEntries(listPath, entries);
    const auto data = readListPrintData(listPath, catalogPath, true);
    ASSERT_TRUE(data.ok());
    // An off-screen image is enough to count what printChartCopy plots, with no printer involved.
    QImage page(8 * 96, 1056, QImage::Format_RGB32);
    DrawSurface surface(&page);
    const auto plotted = printChartCopy(surface, data.value().entries, {}, sky->frameAtUserDate(),
                                        data.value().title, state.UserDate, state.Setup, false);
    EXPECT_EQ(plotted.size(), 200u);

    printThroughDialog(printstyle::ChartNoLabels, QStringLiteral("1"));
    EXPECT_TRUE(messages.messages.empty());
    // The table's entries: the letters below the chart's "S" (11210 twips).
    int entriesInTable = 0;
    // Each letter N below the chart's bottom edge is one table entry; the expectation is 180 of
    // them for 200 plotted objects.
    for (const PdfWord& w : pdfWords(pdfPath()))
        if (w.text == QStringLiteral("N") && w.yMin * 20 > 360 + 11500)
            ++entriesInTable;
    EXPECT_EQ(entriesInTable, 180);
}

namespace {

// A printer that takes the first copy and fails on the second.
class FailingPrinter : public PrintTarget
{
public:
    explicit FailingPrinter(QStringList& log) : m_log(log), m_page(816, 1056, QImage::Format_RGB32)
    {}
    DrawSurface* beginCopy() override
    {
        // The counter rises on every call, so the second copy and any later one get a null
        // surface.
        if (++m_copies > 1) {
            m_log << QStringLiteral("refused");
            return nullptr;
        }
        m_surface.emplace(&m_page);
        return &*m_surface;
    }
    bool endCopy() override
    {
        m_surface.reset();
        m_log << QStringLiteral("ended");
        return true;
    }
    void abort() override
    {
        m_surface.reset();
        m_log << QStringLiteral("aborted");
    }
    QString errorText() const override { return QStringLiteral("The printer is out of paper."); }

private:
    QStringList& m_log;
    int m_copies = 0;
    QImage m_page;
    std::optional<DrawSurface> m_surface;
};

} // namespace

TEST_F(ListPrinting, AFailedPrintIsAbortedAndSaidSo)
{
    writeEntries(3);
    QStringList log;
    context->target = [&log](const QString&, const QString&) {
        return std::make_unique<FailingPrinter>(log);
    };
    printThroughDialog(printstyle::Compact, QStringLiteral("3"));
    // After the second copy is refused the job is aborted, and no third copy is begun.
    EXPECT_EQ(log, (QStringList{"ended", "refused", "aborted"})) << "no third copy";
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
    // The printer's own error text follows the general failure line.
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Printing failed.\nThe printer is out of paper."));
}

TEST_F(ListPrinting, AListWindowClosedBeforeThePrintingStartsIsNotUsedAgain)
{
    // The user closes the list window while Print holds it: during the
    // pause, or while the file or the chart date dialog is open. The list
    // still prints from its file.
    writeEntries(3);
    enum class Moment
    {
        Pause,
        PdfFileDialog,
        ChartDateDialog
    };
    // Each case closes the window at one moment, paired with a style that reaches that moment.
    const struct
    {
        const char* what;
        Moment moment;
        const QString& style;
    } cases[] = {
        {"pause", Moment::Pause, printstyle::Compact},
        {"file dialog", Moment::PdfFileDialog, printstyle::Comments},
        {"date dialog", Moment::ChartDateDialog, printstyle::Chart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must print afresh, so the previous PDF is removed first.
        QFile::remove(pdfPath());
        ClosableListWindow closable(listPath);
        // Each hook closes the window only at the case's chosen moment and otherwise behaves like
        // the fixture's hook.
        const auto closeAt = [&](Moment now) {
            if (now == c.moment)
                closable.closeWindow();
        };
        context->pause = [&](int) { closeAt(Moment::Pause); };
        context->pickPdfFile = [&](QWidget*, const QString&) {
            closeAt(Moment::PdfFileDialog);
            return pdfPath();
        };
        context->askChartDate = [&](QDateTime&, QWidget*) { closeAt(Moment::ChartDateDialog); };
        {
            PrintOptions dialog(*context, closable);
            dialog.styleButton(c.style)->setChecked(true);
            dialog.print();
        }
        ASSERT_TRUE(closable.closed());
        // No call may reach the window after it closed, yet the list must still print from its
        // file.
        EXPECT_EQ(closable.usesAfterClose, 0);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Autumn")));
    }
}

TEST_F(ListPrinting, ThePrintingWindowShowsItsTextWhileItPrints)
{
    writeEntries(3);
    // With no PDF printer on offer, every print goes to the target set in the loop.
    context->printers = [] { return QStringList{QStringLiteral("Office")}; };
    state.PrinterName = QStringLiteral("Office");
    // The chart date dialog covers the printing window, then closes.
    context->askChartDate = [](QDateTime&, QWidget*) {
        QWidget* wait = QApplication::activeModalWidget();
        QDialog date(wait);
        date.setPalette(QPalette(Qt::darkBlue));
        date.setAutoFillBackground(true);
        date.resize(wait->frameGeometry().size() + QSize(80, 80));
        QTimer::singleShot(400, &date, &QDialog::accept);
        date.exec();
    };
    for (const QString& style : {printstyle::Compact, printstyle::Chart}) {
        SCOPED_TRACE(style.toStdString());
        QImage seen, painted;
        int jobs = 0;
        context->target = [&](const QString&, const QString&) {
            auto printer = std::make_unique<CountingPrinter>(jobs);
            // At the start of each copy, the printing window's label is captured twice: once as
            // the screen shows it and once as it paints itself.
            printer->onBeginCopy = [&] {
                auto* label =
                    QApplication::activeModalWidget()->findChild<QLabel*>(QStringLiteral("Label1"));
                ASSERT_TRUE(label);
                EXPECT_EQ(label->text(), QStringLiteral("Printing, please wait..."));
                seen = onScreen(label);
                painted = rendered(label);
            };
            return printer;
        };
        printThroughDialog(style, QStringLiteral("1"));
        EXPECT_EQ(jobs, 1);
        EXPECT_GT(darkPixels(painted), 50) << "the label's text";
        // Equal images mean the label's text was on screen before the blocking print work began.
        EXPECT_TRUE(seen == painted) << "the screen shows the label while the work blocks";
    }
}

TEST_F(ListPrinting, APdfNeverReplacesAFileTheProgramUses)
{
    writeEntries(2);
    const QString settings = dir.filePath(QStringLiteral("Stelvane.ini"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("settings");
    }
    const QString link = dir.filePath(QStringLiteral("list-link.pdf"));
    // A symbolic link gives the list a second path.
    ASSERT_TRUE(QFile::link(listPath, link));
    const QString missingFilter = dir.filePath(QStringLiteral("Filter.ini"));
    // The files in use include one that does not exist yet, and it must still be protected.
    context->filesInUse = [&] {
        return QStringList{listPath, catalogPath, settings, missingFilter};
    };
    const QByteArray listBefore = readAll(listPath);
    const struct
    {
        const char* name;
        QString chosen;
    } cases[] = {
        {"the open list", listPath},
        {"the list through another spelling", dir.path() + QStringLiteral("/./Autumn.svl")},
        {"a link to the list", link},
        {"the catalog", catalogPath},
        {"the settings", settings},
        {"a settings file not written yet", missingFilter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        // Each chosen path leads to a protected file: directly, through /./, through a link, or as
        // a file not yet written.
        context->pickPdfFile = [&](QWidget*, const QString&) { return c.chosen; };
        printThroughDialog(printstyle::Compact, QStringLiteral("1"));
        // Each case gives exactly one error, whose text names the chosen path with \r as line
        // breaks.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Error");
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("The file\r%1\ris used by Stelvane and cannot be replaced by a "
                                 "PDF file.  Print again and choose another file name.")
                      .arg(c.chosen));
    }
    // Nothing was written: the list and the settings are unchanged, the filter file was not
    // created, and the link is still a link.
    EXPECT_EQ(readAll(listPath), listBefore);
    EXPECT_EQ(readAll(settings), QByteArray("settings"));
    EXPECT_FALSE(QFileInfo::exists(missingFilter));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // Any other file is printed to as before.
    messages.messages.clear();
    context->pickPdfFile = [this](QWidget*, const QString&) { return pdfPath(); };
    printThroughDialog(printstyle::Compact, QStringLiteral("1"));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(pdfPageCount(pdfPath()), 1);
}

TEST_F(ListPrinting, AFailedPdfLeavesTheOlderFileWhole)
{
    writeEntries(30);
    const QString pdf = pdfPath();
    const struct
    {
        const char* name;
        int mode;
        rlim_t fileSizeLimit;
        const char* reason;
    } cases[] = {
        {"the disk fills", 0644, 4096, "File too large"},
        {"a read-only file", 0444, RLIM_INFINITY, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        QFile::remove(pdf);
        {
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("older printout");
        }
        // The older file's permissions are set before printing and must survive the failure.
        setMode(pdf, c.mode);
        {
            const FileSizeLimit limit(c.fileSizeLimit);
            printThroughDialog(printstyle::Compact, QStringLiteral("2"));
        }
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Printing failed.\nThe file \"%1\" could not be written.\n"
                                 "Path/File access error: cannot write out.pdf (%2)")
                      .arg(pdf, QLatin1String(c.reason)));
        // The older content, its mode and the folder's file list must all stay as they were. A
        // failed write must neither touch the old file nor leave another file behind.
        EXPECT_EQ(readAll(pdf), QByteArray("older printout"));
        EXPECT_EQ(modeOf(pdf), c.mode);
        EXPECT_EQ(filesIn(dir.path()), QStringList({"Autumn.svl", "Stelvane.mdb", "out.pdf"}))
            << "no temporary file is left";
    }

    // A print that ends replaces the older file and keeps its permissions.
    messages.messages.clear();
    setMode(pdf, 0640);
    printThroughDialog(printstyle::Compact, QStringLiteral("2"));
    EXPECT_TRUE(messages.messages.empty());
    // Thirty entries give two pages per copy, so two copies make four pages, and the file keeps
    // its 0640 mode.
    EXPECT_EQ(pdfPageCount(pdf), 4);
    EXPECT_EQ(modeOf(pdf), 0640);
}

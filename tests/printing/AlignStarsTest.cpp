/*
 * Checks the AlignStars window on a print fixture. The fixture writes eight alignment stars to the
 * catalog, seven of them placed around the meridian of the chart date, then builds the window and
 * redraws it so that its candidates and pair lists are filled. The cases print to PDF and compare
 * the page text with the window's lists and date label, and they check the auto-alignment check
 * box, date changes and Cancel, the names toggle, reuse of one print dialog, and size limits
 * inside an MDI area. The fixture's message log must stay empty where a case checks it.
 */
#include "printing/AlignStars.h"

#include "PrintFixture.h"
#include "printing/PrintDialogs.h"
#include "printing/PrintPages.h"
#include "sky/SkyChart.h"
#include "support/PdfReadBack.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class AlignStarsWindow : public PrintFixture
{
protected:
    AlignStarsWindow()
    {
        // Stars on and near the meridian of the chart date, between 10 and
        // 80 degrees up.
        const double lst = sky->SiderealTimeAtUserDate() / 15.0;
        const char* names[] = {"Vega", "Deneb", "Altair", "Polaris", "Mirach", "Hamal", "Enif"};
        std::vector<AlignmentRow> rows;
        for (int i = 0; i < 7; ++i) {
            // Stars fall 4.5 hours before to 4.5 hours after lst in steps of 1.5. Adding 24 before
            // fmod keeps the result in [0, 24): for example, with lst 1 and i = 0, 1 - 4.5 + 24 =
            // 20.5.
            const double ra = std::fmod(lst + (i - 3) * 1.5 + 24.0, 24.0);
            // Split into whole hours and minutes: 20.5 gives 20 h and 30 min.
            const double hours = std::floor(ra);
            rows.push_back(
                {hours, (ra - hours) * 60, "+", 5.0 + 9.0 * i, 0, 2.0, true, i % 3 != 2, names[i]});
        }
        rows.push_back({1, 0, "+", 10, 0, 3.5, false, false, "Plain"});
        writeAlignmentStars(catalogPath, rows);
        // The window is built over the fixture's context, and redraw fills the candidate and pair
        // lists that the cases read.
        window = std::make_unique<AlignStars>(*context);
        window->redraw();
    }

    std::unique_ptr<AlignStars> window;
};

} // namespace

TEST_F(AlignStarsWindow, TheWindowAndThePrintedPageListTheSamePairs)
{
    ASSERT_GE(window->candidates().size(), 4u);
    const AlignmentPairLists& shown = window->pairs();
    ASSERT_FALSE(shown.twoStarShown.empty());

    window->openPrintDialog();
    AlignPrintOptions* dialog = window->printDialog();
    ASSERT_NE(dialog, nullptr);
    // With one copy the PDF has exactly one page.
    dialog->txtCopies()->setText(QStringLiteral("1"));
    dialog->print();
    ASSERT_EQ(pdfPageCount(pdfPath()), 1);
    const QString text = pdfText(pdfPath()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("NexStar Alignment Star Chart")));
    EXPECT_TRUE(text.contains(QStringLiteral("Best Alignment Pairs")));
    // The window and the page give the chart date in hours and minutes.
    const QString date = chartDateText(state.UserDate);
    EXPECT_TRUE(text.contains(date)) << date.toStdString();
    EXPECT_EQ(window->lblUserDate()->text(), date);
    // Each shown row of both lists appears on the page as the pair's text, a space, and the
    // trimmed separation, for example "A - B 48".
    for (const auto* list : {&shown.autoShown, &shown.twoStarShown})
        for (const AlignmentPair& pair : *list)
            EXPECT_TRUE(text.contains(pair.text + u' ' + separationText(pair.separation).trimmed()))
                << pair.text.toStdString();
    // The note is printed exactly when the pair lists call for it.
    EXPECT_EQ(text.contains(QStringLiteral("NOTE: Do NOT use Polaris in")), shown.polarisNote);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AlignStarsWindow, AutoOnlyHidesTheTwoStarListAndKeepsTheAutoList)
{
    const auto autoBefore = window->pairs().autoShown;
    // Checking the box empties the Two Star list and leaves the auto list row for row as it was.
    window->chkAutoAlignment()->setChecked(true);
    EXPECT_TRUE(window->pairs().twoStarShown.empty());
    ASSERT_EQ(window->pairs().autoShown.size(), autoBefore.size());
    for (size_t i = 0; i < autoBefore.size(); ++i)
        EXPECT_EQ(window->pairs().autoShown[i].text, autoBefore[i].text);
    for (const AlignmentCandidate& c : window->candidates())
        EXPECT_TRUE(c.autoAlign);
}

TEST_F(AlignStarsWindow, ChangingTheDateRelabelsAndCancelChangesNothing)
{
    const QString before = window->lblUserDate()->text();
    // A date callback that leaves the date untouched stands for the user pressing Cancel.
    context->askChartDate = [](QDateTime&, QWidget*) {}; // Cancel
    window->changeDate();
    EXPECT_EQ(window->lblUserDate()->text(), before);

    // Moving the date by 40 days is enough to change the label.
    context->askChartDate = [](QDateTime& date, QWidget*) { date = date.addDays(40); };
    window->changeDate();
    EXPECT_NE(window->lblUserDate()->text(), before);
    EXPECT_EQ(window->lblUserDate()->text(), chartDateText(state.UserDate));

    // A date set elsewhere shows at the next redraw, label included.
    state.UserDate = state.UserDate.addDays(1);
    window->redraw();
    EXPECT_EQ(window->lblUserDate()->text(), chartDateText(state.UserDate));
}

TEST_F(AlignStarsWindow, ToggleNamesKeepsTheCandidates)
{
    const size_t candidates = window->candidates().size();
    const QImage withNames = window->chart()->image();
    // Each click toggles showNames; the second click brings back exactly the first image.
    window->button(QStringLiteral("cmdToggleNames"))->click();
    EXPECT_FALSE(window->showNames());
    EXPECT_EQ(window->candidates().size(), candidates);
    EXPECT_NE(window->chart()->image(), withNames);
    window->button(QStringLiteral("cmdToggleNames"))->click();
    EXPECT_EQ(window->chart()->image(), withNames);
}

TEST_F(AlignStarsWindow, ASecondPrintRaisesTheOpenDialog)
{
    window->openPrintDialog();
    AlignPrintOptions* first = window->printDialog();
    // A second open returns the same dialog instead of creating another.
    window->openPrintDialog();
    EXPECT_EQ(window->printDialog(), first);
    // With zero copies nothing is printed, so no PDF file appears.
    first->txtCopies()->setText(QStringLiteral("0"));
    first->print();
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(AlignStarsWindow, SizingRulesInTheMainWindowsArea)
{
    QMdiArea area;
    area.resize(1300, 900);
    area.show();
    // Owned by the area once it is added as a subwindow.
    auto* alignStars = new AlignStars(*context);
    QMdiSubWindow* sub = area.addSubWindow(alignStars);
    sub->show();
    // 9300 x 7300 twips at 15 twips a pixel.
    EXPECT_EQ(sub->minimumSize(), QSize(620, 487));
    // A resize below the minimum is held at the minimum.
    sub->resize(300, 200);
    EXPECT_EQ(sub->size(), QSize(620, 487));
    sub->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    // 9180 / 15 = 612 and 6825 / 15 = 455, so a 600 by 400 area is too small, and the subwindow
    // leaves its maximized state.
    area.resize(600, 400); // below 9180 x 6825 twips
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->isMaximized());
}

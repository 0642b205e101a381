// Every window and dialog the program opens, in the program's font: no
// caption may be wider than the control that shows it, since the layouts
// place controls at fixed sizes and a longer text is cut.
#include "app/HandControlCommand.h"
#include "app/InfoWindows.h"
#include "app/PrintCommands.h"
#include "app/SelectDir.h"
#include "app/SetupDialog.h"
#include "app/StelvaneMain.h"
#include "core/Catalogs.h"
#include "core/UserFiles.h"
#include "editor/EditList.h"
#include "editor/UserDateDialog.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "handcontrol/HandControl.h"
#include "listwindow/ClearGoto.h"
#include "listwindow/ObservingListWindow.h"
#include "printing/AlignStars.h"
#include "printing/PrintDialogs.h"
#include "support/FixtureDatabase.h"
#include "support/MainWindowOnList.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"
#include "support/WhenModal.h"
#include "transfer/ExportDialogs.h"
#include "transfer/ImportDialogs.h"
#include "widgets/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// The caption as drawn: "&&" shows one "&", a single "&" marks the access key.
QString shownText(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A trailing "&" has nothing after it and is kept. For example, "&Open" gives "Open" and
        // "Save && Quit" gives "Save & Quit".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// Fills a button style option from the button's own text, icon and icon size, so the style
// computes the contents rectangle the same way it does when painting that button.
QRect buttonContents(QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(element, &option, button);
}

// The room a control gives its caption, or an empty rectangle for a
// control without one.
QRect captionRoom(QWidget* control)
{
    // contentsRect already leaves out the frame and contents margins; the label's own margin() is
    // taken off each of the four sides as well.
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                              -label->margin());
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return buttonContents(check, QStyle::SE_CheckBoxContents);
    if (auto* option = qobject_cast<QRadioButton*>(control))
        return buttonContents(option, QStyle::SE_RadioButtonContents);
    if (auto* button = qobject_cast<QPushButton*>(control))
        return buttonContents(button, QStyle::SE_PushButtonContents);
    // A QAbstractButton that is none of these still gets a caption from captionOf, but its room is
    // this empty rectangle of width 0, so any text it shows is reported.
    return {};
}

QString captionOf(QWidget* control)
{
    // A rich-text label is skipped, because its text holds markup whose characters are not what is
    // drawn.
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->textFormat() == Qt::RichText ? QString() : label->text();
    // Tool buttons show icons, or size themselves to their text.
    if (qobject_cast<QToolButton*>(control))
        return {};
    // QToolButton is itself a QAbstractButton, so it must be tested first or its text would be
    // returned here.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return {};
}

// The captions of one window that do not fit, as "control "text" needs N of
// M pixels".
QStringList cutCaptions(QWidget* window);

// For example, control lblName, text "Right Ascension", needed 112 and room 90 give: lblName
// "Right Ascension" needs 112 of 90 pixels.
QString fault(QWidget* control, const QString& text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\" needs %3 of %4 pixels")
        .arg(control->objectName(), text)
        .arg(needed)
        .arg(room);
}

// Each tab's text room comes from the style, given that tab's rectangle, shape and icon. Only the
// width is compared; tab height is not checked.
void checkTabs(QTabBar* bar, QStringList& faults)
{
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        option.icon = bar->tabIcon(i);
        option.iconSize = bar->iconSize();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        // Access-key markers are removed before measuring, so "&&" counts as one character and a
        // single "&" counts as none.
        const QString text = shownText(bar->tabText(i));
        const int needed = bar->fontMetrics().horizontalAdvance(text);
        if (needed > room.width())
            faults << fault(bar, text, needed, room.width());
    }
}

// Returns early for a control without a caption, so an empty room from captionRoom never meets a
// caption of a label or a check, radio or push button.
void checkControl(QWidget* control, QStringList& faults)
{
    const QString caption = captionOf(control);
    if (caption.isEmpty())
        return;
    const QRect room = captionRoom(control);
    const QFontMetrics metrics = control->fontMetrics();
    const auto* label = qobject_cast<QLabel*>(control);
    // Read as a property, so it works on any widget. QObject::property gives an invalid QVariant
    // for an unknown name, and toBool() on that is false.
    if (control->property("wordWrap").toBool()) {
        // A wrapped caption may take lines, but all of them must show.
        const Qt::Alignment align = label ? label->alignment() : Qt::AlignCenter;
        // Laid out with word wrap inside the room, so a single word wider than the room pushes the
        // width past it. Labels are measured with their text as it stands; buttons have their
        // access-key markers removed first.
        const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | align,
                                                  label ? caption : shownText(caption));
        if (needed.height() > room.height() || needed.width() > room.width())
            faults << fault(control, caption, needed.height(), room.height()) +
                          QStringLiteral(" (height)");
        return;
    }
    const QString text = label ? caption : shownText(caption);
    // Each line of a multi-line caption is measured on its own against the room's width.
    for (const QString& line : text.split(u'\n')) {
        const int needed = metrics.horizontalAdvance(line);
        if (needed > room.width())
            faults << fault(control, line, needed, room.width());
    }
    // Height: the ink of the text (a capital needs less than a "p"), each
    // further line a line's height more; and an option's round or square
    // indicator.
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    const int tall = metrics.tightBoundingRect(text.section(u'\n', 0, 0)).height() +
                     metrics.lineSpacing() * (lines - 1);
    if (tall > room.height())
        faults << fault(control, caption, tall, room.height()) + QStringLiteral(" (height)");
    // PM_CustomBase stands for "no indicator": labels and push buttons get it and skip the check
    // below. The indicator is compared with the whole control's height, not with the caption room.
    const auto indicator = qobject_cast<QRadioButton*>(control)
                               ? QStyle::PM_ExclusiveIndicatorHeight
                           : qobject_cast<QCheckBox*>(control) ? QStyle::PM_IndicatorHeight
                                                               : QStyle::PM_CustomBase;
    if (indicator != QStyle::PM_CustomBase) {
        const int needed = control->style()->pixelMetric(indicator, nullptr, control);
        if (needed > control->height())
            faults << fault(control, caption, needed, control->height()) +
                          QStringLiteral(" (indicator)");
    }
}

// The day names heading the calendar's columns, and the last column
// inside the calendar.
void checkCalendar(QCalendarWidget* calendar, QStringList& faults)
{
    // The calendar's day grid is its internal QTableView. If none is found, nothing of that
    // calendar is checked.
    auto* view = calendar->findChild<QTableView*>();
    if (!view)
        return;
    // The cells keep the style's text margin on either side.
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int right = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QString name = view->model()->index(0, column).data().toString();
        const int needed = view->fontMetrics().horizontalAdvance(name) + margins;
        if (needed > view->columnWidth(column))
            faults << fault(calendar, name, needed, view->columnWidth(column));
        // After the loop, right holds the last column's right edge in viewport coordinates. If it
        // passes the viewport width, the last column is partly out of sight.
        right = view->columnViewportPosition(column) + view->columnWidth(column);
    }
    if (right > view->viewport()->width())
        faults << fault(calendar, QStringLiteral("(last column)"), right,
                        view->viewport()->width());
}

QStringList cutCaptions(QWidget* window)
{
    QStringList faults;
    // Activating the layout sets the child geometries now, so a window that was never shown, such
    // as PrintingWait below, is still measured at its laid-out sizes.
    if (window->layout())
        window->layout()->activate();
    for (QCalendarWidget* calendar : window->findChildren<QCalendarWidget*>())
        checkCalendar(calendar, faults);
    // isVisibleTo leaves out controls on hidden tab pages, which the loop further down covers. The
    // window() test leaves out controls of separate top-level windows parented to this one.
    const auto visibleControls = [window] {
        QList<QWidget*> shown;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window) && w->window() == window)
                shown << w;
        return shown;
    };
    // Tab bars are measured per tab. captionOf yields nothing for a QTabBar, so checkControl would
    // skip it.
    for (QWidget* control : visibleControls()) {
        if (auto* bar = qobject_cast<QTabBar*>(control))
            checkTabs(bar, faults);
        else
            checkControl(control, faults);
    }
    // The controls of every page of a tab window, not only the first one's.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // The current page was already measured in the pass above, so it is skipped here. It is
        // restored afterwards so the window is left on the page it showed.
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current)
                continue;
            // Making the page current makes its controls visible to the window, so the isVisibleTo
            // test below passes for them.
            tabs->setCurrentIndex(i);
            for (QWidget* control : tabs->widget(i)->findChildren<QWidget*>())
                if (control->isVisibleTo(window))
                    checkControl(control, faults);
        }
        tabs->setCurrentIndex(current);
    }
    // Identical fault lines collapse into one, so each fault is listed once per window.
    faults.removeDuplicates();
    return faults;
}

// The main window on a list of one entry and a user catalog.
class WindowCaptionsTest : public test::MainWindowOnList
{
public:
    void SetUp() override { showMainWindow({{1, {}, {}, QStringLiteral("Andromeda Galaxy")}}); }

    // Opens a window with the given parent, shown, and hands it over.
    template <typename Window, typename... Args> std::unique_ptr<Window> shown(Args&&... args)
    {
        // The caller's unique_ptr owns the window. In the cases below it is a temporary, so the
        // window lives until the end of the full expression that measures it and is then
        // destroyed.
        auto window = std::make_unique<Window>(std::forward<Args>(args)...);
        window->show();
        return window;
    }

    // Runs a command that opens a modal window: its captions are read, then
    // it is closed.
    QStringList captionsOfModal(const std::function<void()>& command)
    {
        QStringList faults;
        test::WhenModal<QDialog> look([&](QDialog& dialog) {
            // The captions are read before reject(), while the dialog is still open and laid out.
            faults = cutCaptions(&dialog);
            dialog.reject();
        });
        command();
        // If no QDialog went modal, the handler never ran and faults is still empty, so this
        // expectation is what makes the case fail.
        EXPECT_TRUE(look.acted()) << "no modal window opened";
        return faults;
    }

    std::unique_ptr<EditUserList> userCatalogEditor()
    {
        // Without a catalog it returns null, and the cases that use it report missing("user
        // catalog") instead of measuring nothing.
        auto catalog = openUserCatalog(userCatalogPath(state.Setup.DataFolder));
        if (!catalog)
            return nullptr;
        return shown<EditUserList>(catalog.value(), state, messages, main.get());
    }
};

// The fault of a window the test could not open.
QStringList missing(const char* window)
{
    // For example, missing("list window") gives the single line "no list window opened". The case
    // then fails instead of passing with nothing measured.
    return {QStringLiteral("no %1 opened").arg(QLatin1String(window))};
}

struct WindowCase
{
    const char* name;
    // Opens the window and returns its cut captions.
    std::function<QStringList(WindowCaptionsTest&)> captions;
};

// Everything the program can open; message boxes lay themselves out.
const std::vector<WindowCase>& windowCases()
{
    using T = WindowCaptionsTest;
    // Built once on first call; ValuesIn below copies the rows. Each lambda takes the fixture by
    // reference because every test instance has its own fixture.
    static const std::vector<WindowCase> cases = {
        {"MainWindow", [](T& t) { return cutCaptions(t.main.get()); }},
        {"ListWindow",
         [](T& t) {
             ObservingListWindow* list = t.openList();
             return list ? cutCaptions(list) : missing("list window");
         }},
        {"CompactListWindow",
         [](T& t) {
             ObservingListWindow* list = t.openList(9000);
             return list ? cutCaptions(list) : missing("list window");
         }},
        {"ListEditor",
         [](T& t) {
             ObservingListWindow* list = t.openList();
             if (!list)
                 return missing("list window");
             // The editor lives on the stack and is shown, measured and destroyed within this
             // lambda.
             EditList editor({*list, t.state, t.main->sky(), t.messages,
                              t.dir.filePath(QStringLiteral("Stelvane.mdb")),
                              userCatalogPath(t.state.Setup.DataFolder), nullptr,
                              t.iniPath("Filter.ini")},
                             t.main.get());
             editor.show();
             return cutCaptions(&editor);
         }},
        {"ChartDateDialog",
         [](T& t) {
             return cutCaptions(t.shown<UserDateDialog>(t.state.UserDate, t.main.get()).get());
         }},
        {"FilterDialog",
         [](T& t) {
             return cutCaptions(
                 t.shown<FilterDialog>(t.state, t.iniPath("Filter.ini"), t.messages, t.main.get())
                     .get());
         }},
        {"HandControl",
         [](T& t) {
             t.main->action(QStringLiteral("mnuHHC"))->trigger();
             HandControl* hand = openHandControl(*t.main);
             return hand ? cutCaptions(hand) : missing("hand control");
         }},
        {"UserCatalogEditor",
         [](T& t) {
             const auto editor = t.userCatalogEditor();
             return editor ? cutCaptions(editor.get()) : missing("user catalog");
         }},
        {"UserCatalogSearch",
         [](T& t) {
             const auto editor = t.userCatalogEditor();
             if (!editor)
                 return missing("user catalog");
             // The search window is expected to open modally from the editor's cmdFind button.
             // captionsOfModal measures it and closes it.
             return t.captionsOfModal(
                 [&] { editor->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click(); });
         }},
        {"Setup",
         [](T& t) {
             return cutCaptions(t.shown<SetupDialog>(t.state.Setup, t.iniPath("Stelvane.ini"),
                                                     t.messages, t.main.get())
                                    .get());
         }},
        {"SelectDataFolder",
         [](T& t) {
             return cutCaptions(t.shown<SelectDir>(t.dir.path(), t.messages, t.main.get()).get());
         }},
        {"PrintList",
         [](T& t) {
             ObservingListWindow* list = t.openList();
             if (!list)
                 return missing("list window");
             return cutCaptions(
                 t.shown<PrintOptions>(t.main->printCommands()->context(), *list, t.main.get())
                     .get());
         }},
        {"PrintingWait",
         [](T& t) {
             // Shown, it would run its job and close: its controls are read
             // as laid out.
             PrintingWait wait([](PrintingWait&) {}, t.main.get());
             // Not shown, yet measurable: cutCaptions activates the layout itself, and isVisibleTo
             // holds for children that were not hidden explicitly.
             return cutCaptions(&wait);
         }},
        {"AlignmentWindow",
         [](T& t) {
             t.main->action(QStringLiteral("mnuAlignStars"))->trigger();
             AlignStars* align = t.main->printCommands()->alignStars();
             return align ? cutCaptions(align) : missing("alignment window");
         }},
        {"PrintAlignmentChart",
         [](T& t) {
             return cutCaptions(
                 t.shown<AlignPrintOptions>(t.main->printCommands()->context(), t.main.get())
                     .get());
         }},
        {"ClearMarks",
         [](T& t) { return cutCaptions(t.shown<ClearGoto>(t.state, t.main.get()).get()); }},
        {"CsvImport",
         [](T& t) {
             QStringList faults;
             // Both variants of the import dialog are measured, and their faults are appended into
             // one list.
             for (bool header : {true, false})
                 faults << cutCaptions(t.shown<CsvImportDialog>(header, t.main.get()).get());
             return faults;
         }},
        {"TourImport",
         [](T& t) { return cutCaptions(t.shown<TourImportWindow>(t.main.get()).get()); }},
        {"Export",
         [](T& t) {
             QStringList faults;
             // For each export kind, both the export dialog and its wait form are measured.
             for (auto kind : {transfer::ExportKind::Tour, transfer::ExportKind::Palm,
                               transfer::ExportKind::PocketStvl, transfer::ExportKind::Csv}) {
                 faults << cutCaptions(t.shown<ExportDialog>(kind, t.main.get()).get());
                 faults << cutCaptions(t.shown<ExportWaitForm>(kind, t.main.get()).get());
             }
             for (bool several : {true, false})
                 faults << cutCaptions(t.shown<ExportCompleteBox>(several, t.main.get()).get());
             return faults;
         }},
        {"About", [](T& t) { return cutCaptions(t.shown<AboutDialog>(t.main.get()).get()); }},
        {"TechnicalSupport",
         [](T& t) { return cutCaptions(t.shown<TechSupportDialog>(t.main.get()).get()); }},
        {"License", [](T& t) { return cutCaptions(t.shown<LicenseWindow>(t.main.get()).get()); }},
        {"Help", [](T& t) { return cutCaptions(t.shown<HelpWindow>(t.main.get()).get()); }},
    };
    return cases;
}

// Lets googletest print a parameter by its name in failure messages, instead of dumping the
// struct's bytes.
void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowCaptions : public WindowCaptionsTest, public ::testing::WithParamInterface<WindowCase>
{};

TEST_P(WindowCaptions, EveryCaptionFitsItsControl)
{
    // The row's lambda opens its window or windows on this fixture. The faults are printed one per
    // line on failure.
    const QStringList faults = GetParam().captions(*this);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// Each row's name becomes the test name suffix. All names here are alphanumeric and distinct, as
// googletest requires.
INSTANTIATE_TEST_SUITE_P(AllWindows, WindowCaptions, ::testing::ValuesIn(windowCases()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

/*
 * A modal dialog for editing one observing list. The list grid on the left shows the list file's
 * Objects table, tab pages on the right show the catalogs, and a sky chart sits above the list.
 * The constructor builds the controls, and load then opens the list file, the catalog and the user
 * catalog. The first show, and every return from a child dialog, runs activate, which lays out the
 * grids, fills the counter, focuses the shown page and restores the pointer. m_selectedGrid
 * chooses whose current row the chart marks: 1 for the list, 2 for the shown catalog page.
 * m_syncingList mutes listRowChanged during moves the code makes itself.
 */
#include "editor/EditList.h"

#include "core/ProgramState.h"
#include "core/UserFiles.h"
#include "editor/CatalogPage.h"
#include "editor/EditorLayouts.h"
#include "editor/ListEditing.h"
#include "editor/UserDateDialog.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "listwindow/ListWindow.h"
#include "platform/BusyCursor.h"
#include "platform/Messenger.h"
#include "platform/RecordSet.h"
#include "platform/RecordSetModel.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"
#include "sky/SkyChart.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColumns.h"
#include "widgets/KeyPreview.h"
#include "widgets/ReadOnlyGrid.h"
#include "widgets/TabRows.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace stelvane {

namespace {

// The dialog's client area in twips, which is also its minimum size.
constexpr int kClientWidth = 9255;
constexpr int kClientHeight = 6735;
// The tab control's left edge, which is also the right limit for the record counter.
constexpr int kTabsLeft = 3240;

// The tab order of the pages, which is the catalog table's order.
constexpr std::array<Catalog, kCatalogCount> kTabs = {
    Catalog::Messier, Catalog::Caldwell, Catalog::NGC,      Catalog::IC,
    Catalog::DSO,     Catalog::User,     Catalog::SAOStars, Catalog::Doubles};

// The chart is 3150 twips square, the same width as the list grid placed below it.
SkyChartStyle editorChartStyle()
{
    SkyChartStyle style;
    style.centre = {1550, 1550};
    style.radius = 1350;
    style.horizon = Qt::white;
    style.labels = QColor(224, 224, 224);
    style.sizeTwips = {3150, 3150};
    // The chart date and its button stand where the south would be.
    style.compass = QStringLiteral("NEW");
    return style;
}

// Each of the four values goes through the widget's own twips conversion.
void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twips::toPixels(left, widget), twips::toPixels(top, widget),
                        twips::toPixels(width, widget), twips::toPixels(height, widget));
}

// The counter shows its longest text whole, that of a list at its limit of
// entries. Where the font needs more than its design width it grows to the
// right, up to the tab control, and then to the left. Its texts begin with
// a blank, which stands in for the box's inner left margin.
void fitRecordCounter(QLineEdit& counter, int tabsLeft)
{
    // Takes two pixels off the box's inner left margin; the blank at the front of each text fills
    // that room.
    counter.setTextMargins(-2, 0, 0, 0);
    const QFontMetrics metrics = counter.fontMetrics();
    // What the box takes besides its text: its frame and margins.
    const int chrome =
        counter.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // The counter's widest text is at the last row of a full list.
    const QString longest =
        listedit::recordCounterText(listedit::kMaxListEntries - 1, listedit::kMaxListEntries);
    // One pixel more for the text cursor's place after the text.
    const int needed = metrics.horizontalAdvance(longest) + 1 + chrome;
    // The box never shrinks below its design width.
    if (needed <= counter.width())
        return;
    // Example: with counter.x() 112, needed 120 and tabsLeft 216, right is min(232, 215) = 215 and
    // the box spans 95 to 215. It grows right as far as the tabs allow, and the rest of the growth
    // goes to the left.
    const int right = std::min(counter.x() + needed, tabsLeft - 1);
    counter.setGeometry(right - needed, counter.y(), needed, counter.height());
}

// Only the top moves; the left stays in pixels as it is.
void moveTopTwips(QWidget* widget, int top)
{
    widget->move(widget->x(), twips::toPixels(top, widget));
}

// Both the list and the catalog records are read by these five field names.
SkyPosition positionAt(const Records& records, int row)
{
    return {records.value(row, QStringLiteral("RAHour")),
            records.value(row, QStringLiteral("RAMinute")),
            records.value(row, QStringLiteral("DecSign")),
            records.value(row, QStringLiteral("DecDeg")),
            records.value(row, QStringLiteral("DecMinute"))};
}

} // namespace

// chooseChartDate starts as changeUserDate and can be replaced, as a page's beep can;
// changeChartDate does nothing while it is empty.
EditList::EditList(EditListContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      chooseChartDate(&changeUserDate), m_context(std::move(context)), m_queries(m_context.state)
{
    setObjectName(QStringLiteral("EditList"));
    setWindowTitle(QStringLiteral("Objects"));
    setModal(true);
    resize(twips::toPixels(kClientWidth, this), twips::toPixels(kClientHeight, this));
    // The design size is the smallest the window may take, so it can only grow.
    setMinimumSize(size());
    // Centred on the screen, not over the main window as a dialog would be.
    centreOnScreen(*this, parent);
    // The controls come first because load opens records into the pages they create.
    buildControls();
    load();
}

EditList::~EditList()
{
    // Undoes the disabling in load on this path as well, since done may not run.
    if (m_context.editUserObjects)
        m_context.editUserObjects->setEnabled(true);
}

void EditList::buildControls()
{
    m_chart = new SkyChart(editorChartStyle(), this);
    m_chart->setObjectName(QStringLiteral("Sky"));
    m_userDate = new QLabel(QStringLiteral("UserDate"), m_chart);
    m_userDate->setObjectName(QStringLiteral("lblUserDate"));
    // Along the chart's bottom edge, with the Change button at its right end.
    placeTwips(m_userDate, 0, 2925, 3120, 195);
    m_chart->addLabel(m_userDate);
    // The button-highlight colour, which the red scheme makes bright red,
    // rather than the chart's own label colour.
    m_userDate->setForegroundRole(QPalette::Light);
    auto* change = new QPushButton(QStringLiteral("<- C&hange"), m_chart);
    change->setObjectName(QStringLiteral("cmdUserDate"));
    change->setAutoDefault(false);
    placeTwips(change, 2160, 2880, 960, 240);
    connect(change, &QPushButton::clicked, this, &EditList::changeChartDate);

    auto* title = new QLabel(QStringLiteral("Your Object List:"), this);
    QFont bold(QStringLiteral("Arial"), 10, QFont::Bold);
    title->setFont(bold);
    placeTwips(title, 0, 3150, 2655, 255);
    m_counter = new QLineEdit(this);
    m_counter->setObjectName(QStringLiteral("txtRecordCounter"));
    m_counter->setReadOnly(true);
    placeTwips(m_counter, 1680, 3130, 1455, 285);
    // Runs after the design place is set, because the fit starts from the box's design width.
    fitRecordCounter(*m_counter, twips::toPixels(kTabsLeft, this));

    m_listGrid = new ReadOnlyGrid(this);
    m_listGrid->setObjectName(QStringLiteral("grdDataGrid"));
    // The list grid picks single rows with the grid's own selection, unlike the catalog pages.
    m_listGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    placeTwips(m_listGrid, 0, 3420, 3150, 2345);
    connect(m_listGrid, &QTableView::clicked, this, [this] {
        // A click on the list makes the chart follow the list.
        m_selectedGrid = 1;
        plotCurrentObject();
    });
    keepRowsOneLineHigh(*m_listGrid);

    // command is null for Close and Filter, which are connected separately below. Every button is
    // 375 twips high.
    struct ButtonPlace
    {
        const char* name;
        const char* caption;
        int left, top, width;
        void (EditList::*command)();
    };
    const ButtonPlace buttons[] = {
        {"cmdMoveUp", "Move &Up", 240, 5825, 1215, &EditList::moveUp},
        {"cmdMoveDown", "Move &Down", 1560, 5825, 1215, &EditList::moveDown},
        {"cmdClose", "&Close", 0, 6260, 975, nullptr},
        {"cmdAutoSort", "Auto&Sort", 1080, 6260, 975, &EditList::autoSort},
        {"cmdDelete", "D&elete", 2160, 6260, 975, &EditList::deleteEntry},
        {"cmdFilterAlt", "&Filter", 3240, 6360, 975, nullptr},
    };
    for (const ButtonPlace& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        placeTwips(button, b.left, b.top, b.width, 375);
        if (b.command)
            connect(button, &QPushButton::clicked, this, b.command);
    }
    // Close rejects the dialog; keyPressEvent keeps Esc from doing the same.
    connect(findChild<QPushButton*>(QStringLiteral("cmdClose")), &QPushButton::clicked, this,
            &QDialog::reject);
    m_filter = findChild<QPushButton*>(QStringLiteral("cmdFilterAlt"));
    connect(m_filter, &QPushButton::clicked, this, &EditList::toggleFilter);
    // Hidden until activate finds the filter on.
    m_filterLabel = new QLabel(QStringLiteral("Filter On!!!"), this);
    m_filterLabel->setObjectName(QStringLiteral("lblFilter"));
    // The dialog font, larger and bold.
    QFont filterFont = m_filterLabel->font();
    filterFont.setPointSizeF(9.75);
    filterFont.setBold(true);
    m_filterLabel->setFont(filterFont);
    placeTwips(m_filterLabel, 4320, 6360, 1095, 300);
    // The label takes the size of its text rather than its design width.
    m_filterLabel->adjustSize();
    m_filterLabel->hide();

    // The pages and the Edit button must exist before the Tab order can name them.
    buildTabs();
    // The list and its buttons, the tab row (which hands the focus on to the
    // shown page), the shown page's controls, then the rest; Tab never
    // stops in a hidden page.
    QList<QWidget*> order{m_listGrid};
    for (const char* name : {"cmdMoveUp", "cmdMoveDown", "cmdAutoSort", "cmdClose", "cmdDelete"})
        order << findChild<QWidget*>(QString::fromLatin1(name));
    order << m_tabs->header();
    for (Catalog catalog : kTabs) {
        order << page(catalog)->keyboardOrder();
        if (catalog == Catalog::User)
            order << findChild<QWidget*>(QStringLiteral("cmdEditUser"));
    }
    // The chain ends with the list grid again, so Tab from the counter wraps around to the start.
    order << m_filter << change << m_counter << m_listGrid;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void EditList::buildTabs()
{
    m_tabs = new TabRows(4, this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(m_tabs, kTabsLeft, 200, 6015, 6095);
    // The default options give the editor's behaviour: Add, picking, a find that clears the picks,
    // and the user sort alert.
    CatalogPageOptions options;
    for (Catalog catalog : kTabs) {
        auto* page = addCatalogTab(*m_tabs, catalog, options, m_context.state, m_queries,
                                   m_context.messages);
        // m_pages is indexed by the catalog's index, not by tab position; page() reads it the same
        // way.
        m_pages[static_cast<size_t>(indexOf(catalog))] = page;
        connect(page, &CatalogPage::addRequested, this, [this, page] { addFrom(*page); });
        // Pages also report gridUsed while their records open, so only the shown page's reports
        // move the marker; any report still makes the chart follow the catalogs.
        connect(page, &CatalogPage::gridUsed, this, [this, page] {
            m_selectedGrid = 2;
            if (page == shownPage())
                plotCurrentObject();
        });
    }
    connect(m_tabs, &TabRows::currentChanged, this, &EditList::tabChanged);
    // The tab row passes the focus on to the shown page's search box.
    connect(m_tabs, &TabRows::headerFocused, this, &EditList::tabChanged);
    new KeyPreview(this, [this](const QKeyEvent& key) { return previewKey(key); });

    // A child of the User page, in the strip left of its grid and below the Add button.
    auto* editUser = new QPushButton(QStringLiteral("Edit"), page(Catalog::User));
    editUser->setObjectName(QStringLiteral("cmdEditUser"));
    editUser->setAutoDefault(false);
    placeTwips(editUser, 70, 2400, 500, 255);
    connect(editUser, &QPushButton::clicked, this, &EditList::editUserObjects);
}

CatalogPage* EditList::page(Catalog catalog) const
{
    return m_pages[static_cast<size_t>(indexOf(catalog))];
}

CatalogPage* EditList::shownPage() const
{
    // Null when the current tab holds no CatalogPage; callers check for it.
    return qobject_cast<CatalogPage*>(m_tabs->currentWidget());
}

void EditList::load()
{
    // Each page starts on its first option, with Find First as the default button.
    for (Catalog catalog : kTabs)
        page(catalog)->selectFirstOption();
    // fail returns nothing, so "return fail(...)" reports the error and ends load.
    auto fail = [this](const AppError& error) { m_context.messages.showError(error); };

    // Filtered catalogs open slowly: the busy pointer shows until the
    // activation has laid them out.
    if (m_context.state.FilterOn) {
        showCustomBusyCursor();
        // Runs before the pages open, so their first queries, composed by m_queries, carry the
        // filter.
        rebuildWhere();
    }
    if (m_context.editUserObjects)
        m_context.editUserObjects->setEnabled(false);

    // A list file whose schema differs from the program's is refused here and nothing else opens.
    auto listFile = openListFile(m_context.list.txtDataSource());
    if (!listFile)
        return fail(listFile.error());
    m_list = new RecordSet(listFile.value(), listedit::editorListQuery(), QStringLiteral("Objects"),
                           this);
    m_listModel = new RecordSetModel(m_list, this);
    auto* binding = new GridBinding(m_listGrid, m_listModel, this);
    connect(binding, &GridBinding::currentCellChanged, this, &EditList::listRowChanged);
    // Opening is no move by the user: the chart keeps following the catalogs
    // until the list is used.
    m_syncingList = true;
    const Status unread = m_list->requery();
    m_syncingList = false;
    if (unread)
        return fail(*unread);

    // Drops the caption's first ten characters.
    setWindowTitle(QStringLiteral("Edit - ") + m_context.list.caption().mid(10, 2000).trimmed());

    auto catalog = Database::open(m_context.catalogPath, Database::Mode::Catalog);
    if (!catalog)
        return fail(catalog.error());
    // A user catalog that fails to open is not fatal: each page kept in it reports the error and
    // stays unopened, while the other pages still open.
    auto user = openUserCatalog(m_context.userCatalogPath);
    for (Catalog c : {Catalog::Messier, Catalog::Caldwell, Catalog::NGC, Catalog::Doubles,
                      Catalog::DSO, Catalog::User, Catalog::SAOStars, Catalog::IC}) {
        const bool inUserCatalog = catalogInfo(c).userDatabase;
        if (inUserCatalog && !user) {
            fail(user.error());
            continue;
        }
        // A page that fails to open is reported, and the loop goes on with the rest.
        if (Status failed = page(c)->open(inUserCatalog ? user.value() : catalog.value()))
            fail(*failed);
    }
    // catalog holds a value here, since a failure returned above.
    m_mapStars = readMapStars(*catalog.value()).stars;
    showUserDate();
}

void EditList::rebuildWhere()
{
    // The filter depends on the sidereal time at the chart date, so it must be rebuilt whenever
    // that date changes.
    m_queries.rebuildWhere(m_context.sky.SiderealTimeAtUserDate());
}

void EditList::showUserDate()
{
    m_userDate->setText(chartDateText(m_context.state.UserDate));
}

void EditList::applyListLayout()
{
    if (m_listModel)
        applyGridColumns(*m_listGrid, *m_listModel, editorlayout::listGrid());
}

// Runs at the first show and after every child dialog returns, so its work must be safe to repeat.
void EditList::activate()
{
    applyListLayout();
    for (Catalog c : {Catalog::Caldwell, Catalog::Messier, Catalog::NGC, Catalog::IC,
                      Catalog::SAOStars, Catalog::Doubles, Catalog::User, Catalog::DSO})
        page(c)->applyLayout();
    if (m_skyMapPending) {
        drawSkyMap();
        m_skyMapPending = false;
    }
    const int count = m_list ? m_list->recordCount() : 0;
    if (count == 0) {
        // An empty list, or none at all, shows an empty counter.
        m_counter->clear();
    } else if (m_counterPending) {
        // These moves leave the list on its first row without moving the chart or rewriting the
        // counter through listRowChanged.
        m_syncingList = true;
        m_list->moveLast();
        m_list->moveFirst();
        m_syncingList = false;
        m_counter->setText(listedit::recordCounterText(m_list->currentRow(), count));
        m_counterPending = false;
    }
    // The shown page, not always the first: keys typed next go where the
    // user looks, and only one button answers Alt+A.
    if (CatalogPage* shown = shownPage()) {
        shown->setAddAccessKey(true);
        shown->focusSearchBox();
    }
    m_filterLabel->setVisible(m_context.state.FilterOn);
    // Ends the busy pointer started by load, by a filter change or by a date change.
    restoreDefaultCursor();
}

void EditList::listRowChanged()
{
    // Skipped while the code itself moves the list.
    if (m_syncingList)
        return;
    m_selectedGrid = 1;
    plotCurrentObject();
    m_counter->setText(listedit::recordCounterText(m_list->currentRow(), m_list->recordCount()));
}

void EditList::tabChanged()
{
    m_selectedGrid = 2;
    plotCurrentObject();
    CatalogPage* shown = shownPage();
    // Only the shown page's Add button carries the Alt+A access key.
    for (CatalogPage* p : m_pages)
        p->setAddAccessKey(p == shown);
    if (shown)
        shown->focusSearchBox();
}

void EditList::cycleTab(int step)
{
    // The step comes from TabRows::cycleStep in previewKey.
    m_tabs->cycle(step);
}

void EditList::drawSkyMap()
{
    BusyCursor busy;
    // The stars are placed for the frame at the chart date.
    m_chart->drawSkyMap(horizontalPositions(m_mapStars, m_context.sky.frameAtUserDate()));
}

void EditList::plotCurrentObject()
{
    const Records* records = m_list;
    // The list marker uses the configured object colour, and catalog markers are yellow.
    QColor color = colorFromSetting(m_context.state.Setup.ObjectColor);
    if (m_selectedGrid == 2) {
        const CatalogPage* shown = shownPage();
        records = shown ? shown->records() : nullptr;
        color = QColor(255, 255, 0);
    }
    // With no current row, the chart keeps whatever marker it had.
    if (!records || !records->hasCurrent())
        return;
    const SkyPosition position = positionAt(*records, records->currentRow());
    const double altitude = m_context.sky.AltitudeAtUserDate(position);
    std::optional<sky::Horizontal> marker;
    // An object at or below the horizon passes an empty position to the chart.
    if (altitude > 0)
        marker = sky::Horizontal{altitude, m_context.sky.AzimuthAtUserDate(position)};
    m_chart->setMarkerColor(color);
    m_chart->drawObjectMarker(marker);
}

void EditList::addFrom(CatalogPage& page)
{
    // These are the picked rows in picking order, else the current row; an empty result means
    // there is nothing to add.
    const std::vector<int> rows = page.rowsToAdd();
    if (rows.empty() || !m_list)
        return;
    // A pick of a whole star catalog is refused at once, not after reading
    // every picked row; the picks and the catalog's current row stay.
    if (Status tooMany = listedit::checkAddCount(rows.size()))
        return m_context.messages.showError(*tooMany);
    const listedit::CatalogRows entries = page.rowFields(rows);
    // The catalog grid stands on the last row taken, as if each had been
    // made current in turn; the list's own move comes last.
    if (!page.selection().isEmpty())
        page.records()->setCurrentRow(rows.back());
    Status failed;
    {
        BusyCursor busy;
        failed = listedit::addEntries(*m_list, entries);
    }
    // On failure, the picks stay so the user can try again.
    if (failed) {
        m_context.messages.showError(*failed);
        return;
    }
    // Only a successful add clears the picks.
    page.clearSelection();
    page.focusSearchBox();
}

void EditList::deleteEntry()
{
    // The question comes first, even when no list is open.
    if (!m_context.messages.ask(QStringLiteral("Confirm"), QStringLiteral("Delete this object?"),
                                Messenger::Icon::None))
        return;
    if (!m_list)
        return;
    if (Status failed = listedit::deleteCurrent(*m_list))
        return m_context.messages.showError(*failed);
    if (m_list->recordCount() == 0)
        m_counter->clear();
}

void EditList::moveUp()
{
    moveEntry(listedit::Direction::Up);
}

void EditList::moveDown()
{
    moveEntry(listedit::Direction::Down);
}

void EditList::moveEntry(listedit::Direction direction)
{
    if (!m_list)
        return;
    if (Status failed = listedit::moveEntry(*m_list, direction))
        return m_context.messages.showError(*failed);
    // The list's columns are laid out again after the move.
    applyListLayout();
}

void EditList::autoSort()
{
    if (!m_context.messages.ask(QStringLiteral("Confirm"),
                                QStringLiteral("Permanently re-sort the list?")) ||
        !m_list) {
        // A refusal, or no open list, still restores the pointer.
        restoreDefaultCursor();
        return;
    }
    Status failed;
    {
        BusyCursor busy;
        // The list is sorted by each entry's altitude and azimuth at the chart date.
        failed = listedit::autoSort(*m_list, [this](const SkyPosition& p) {
            return sky::Horizontal{m_context.sky.AltitudeAtUserDate(p),
                                   m_context.sky.AzimuthAtUserDate(p)};
        });
        applyListLayout();
    }
    if (failed)
        m_context.messages.showError(*failed);
    restoreDefaultCursor();
}

void EditList::changeChartDate()
{
    if (!chooseChartDate)
        return;
    QDateTime& userDate = m_context.state.UserDate;
    // Edits the chart date in place and tells whether it changed.
    const bool changed = chooseChartDate(userDate, this);
    repaint();
    // The editor is active again after the dialog, however it ended.
    if (!changed)
        return activate();
    if (m_context.state.FilterOn) {
        showCustomBusyCursor();
        rebuildWhere();
        // requeryCatalogs runs activate as well; the call below repeats it for the unfiltered case
        // too.
        requeryCatalogs();
    }
    activate();
    showUserDate();
    drawSkyMap();
    plotCurrentObject();
}

void EditList::toggleFilter()
{
    // The callback runs once the filter switch takes effect: the label follows FilterOn, the WHERE
    // is rebuilt only when the filter turns on, and every catalog is queried again.
    const FilterSwitch change = pressFilterButton(
        m_context.state, m_context.filterIniPath, m_context.messages, this, [this] {
            m_filterLabel->setVisible(m_context.state.FilterOn);
            if (m_context.state.FilterOn)
                rebuildWhere();
            requeryCatalogs();
        });
    // A cancelled dialog changed nothing, but the editor is active again.
    if (change == FilterSwitch::Cancelled)
        activate();
    restoreDefaultCursor();
}

void EditList::editUserObjects()
{
    // After the user catalog is edited, its page must be queried again to show the changes.
    runEditUserList(m_context.userCatalogPath, m_context.state, m_context.messages, this);
    repaint();
    // Only the User page shows the user catalog.
    if (Status failed = page(Catalog::User)->requery())
        m_context.messages.showError(*failed);
    activate();
}

void EditList::requeryCatalogs()
{
    for (Catalog c : {Catalog::Messier, Catalog::Caldwell, Catalog::NGC, Catalog::Doubles,
                      Catalog::DSO, Catalog::User, Catalog::SAOStars, Catalog::IC})
        if (Status failed = page(c)->requery()) {
            m_context.messages.showError(*failed);
            break;
        }
    activate();
}

// Returning true consumes the key before any control sees it.
bool EditList::previewKey(const QKeyEvent& key)
{
    // The window sees Ctrl+Tab before its controls, so the tabs cycle from
    // the list grid and the buttons as well as from inside a page.
    if (const int step = TabRows::cycleStep(key.key(), key.modifiers())) {
        cycleTab(step);
        return true;
    }
    return false;
}

void EditList::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the editor: only Close and the close box do.
    if (event->matches(QKeySequence::Cancel))
        return event->accept();
    QDialog::keyPressEvent(event);
}

// Later shows do not repeat the first activation.
void EditList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        activate();
    }
}

// Places the window's bottom and right controls from its size in twips. At the design size of 9255
// by 6735, the tabs get 6015 by 6095 and each page's grid 5055 by 4130, the sizes they were given
// at design.
void EditList::placeResizable()
{
    const int width = twips::fromPixels(this->width(), this);
    const int height = twips::fromPixels(this->height(), this);
    // The list grid keeps its width; only its height follows the window.
    m_listGrid->resize(m_listGrid->width(), twips::toPixels(height - 4340, this));
    for (const char* name : {"cmdMoveUp", "cmdMoveDown"})
        moveTopTwips(findChild<QWidget*>(QString::fromLatin1(name)), height - 860);
    for (const char* name : {"cmdClose", "cmdAutoSort", "cmdDelete", "cmdFilterAlt"})
        moveTopTwips(findChild<QWidget*>(QString::fromLatin1(name)), height - 425);
    moveTopTwips(m_filterLabel, height - 395);
    m_tabs->resize(twips::toPixels(width - 3240, this), twips::toPixels(height - 640, this));
    for (CatalogPage* p : m_pages)
        p->setGridSize({twips::toPixels(width - 4200, this), twips::toPixels(height - 2605, this)});
}

void EditList::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeResizable();
}

void EditList::done(int result)
{
    // Turns the caller's Edit user action back on before the dialog ends.
    if (m_context.editUserObjects)
        m_context.editUserObjects->setEnabled(true);
    QDialog::done(result);
}

} // namespace stelvane

#include "handcontrol/HandControl.h"

#include "core/ProgramState.h"
#include "editor/CatalogPage.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/DialogMessenger.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/Records.h"
#include "platform/Twips.h"
#include "sky/SkyChart.h"
#include "telescope/Planetarium.h"
#include "telescope/QuickGotoBar.h"
#include "telescope/ScopeControl.h"
#include "widgets/ControlPlaces.h"
#include "widgets/KeyPreview.h"
#include "widgets/ObjectPanel.h"
#include "widgets/TabRows.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace stelvane {

namespace {

constexpr int kTickMs = 60000;
// The client area at design and the least the window keeps (twips).
constexpr int kClientWidth = 9405;
constexpr int kClientHeight = 6825;

// The tab order of the pages is the catalog table's order.
constexpr std::array<Catalog, kCatalogCount> kTabs = {
    Catalog::Messier, Catalog::Caldwell, Catalog::NGC,      Catalog::IC,
    Catalog::DSO,     Catalog::User,     Catalog::SAOStars, Catalog::Doubles};
// The order in which the catalogs open and requery.
constexpr std::array<Catalog, kCatalogCount> kQueryOrder = {
    Catalog::Messier, Catalog::Caldwell, Catalog::NGC,      Catalog::Doubles,
    Catalog::DSO,     Catalog::User,     Catalog::SAOStars, Catalog::IC};
// The order in which the grids are laid out.
constexpr std::array<Catalog, kCatalogCount> kLayoutOrder = {
    Catalog::Caldwell, Catalog::Messier, Catalog::NGC,  Catalog::IC,
    Catalog::SAOStars, Catalog::Doubles, Catalog::User, Catalog::DSO};

// The window's controls at the design size (twips). The resize moves the
// rows below the tabs with the bottom edge and grows the tabs.
constexpr ControlPlace kPlaces[] = {
    {"Sky", {45, 0, 4020, 4000}},
    {"Shape1", {135, 4050, 3855, 2760}},
    {"Label4", {225, 4050, 1695, 255}},
    {"Text1", {225, 4230, 1695, 285}},
    {"Label5", {2025, 4050, 1575, 255}},
    {"Text2", {2025, 4230, 1575, 285}},
    {"Label6", {225, 4500, 1695, 255}},
    {"Text3", {225, 4680, 1695, 285}},
    {"Label7", {2025, 4500, 1815, 255}},
    {"Text4", {2025, 4680, 1815, 285}},
    {"Label8", {225, 4950, 1695, 255}},
    {"Text5", {225, 5130, 1695, 285}},
    {"Label9", {2025, 4950, 1575, 255}},
    {"Text6", {2025, 5130, 1575, 285}},
    {"Label10", {225, 5400, 1455, 255}},
    {"Text7", {225, 5580, 615, 285}},
    {"Text8", {855, 5580, 735, 285}},
    {"Label12", {2025, 5400, 1695, 255}},
    {"Text9", {2025, 5580, 255, 285}},
    {"Text10", {2295, 5580, 615, 285}},
    {"Text11", {2925, 5580, 735, 285}},
    {"Label13", {225, 5850, 2295, 255}},
    {"Text12", {225, 6030, 3710, 285}},
    {"Label11", {1500, 6330, 1215, 255}},
    {"Text13", {1500, 6480, 1095, 285}},
    {"SSTab1", {4105, 45, 5285, 5550}},
    {"QuickGoto", {4080, 5625, 5310, 760}},
    {"cmdCDC", {240, 6390, 855, 375}},
    {"cmdGoto", {3060, 6390, 855, 375}},
    {"lblFilter", {6120, 6480, 1095, 300}},
    {"cmdFilterAlt", {7320, 6435, 975, 375}},
    {"cmdClose", {8415, 6435, 975, 375}},
};

// The position and Quick GoTo rows (twips, from the top left of their bar
// at 4080, 5625 in the window), left to right in each row. The position
// row's boxes stand over the typed ones.
constexpr ControlPlace kBarPlaces[] = {
    {"cmdGetRA", {0, 0, 1680, 345}},          {"Label1", {1845, 60, 255, 195}}, // "RA"
    {"txtRAHour", {2130, 30, 350, 285}},      {"txtRAMin", {2500, 30, 450, 285}},
    {"Label2", {3420, 60, 330, 195}}, // "Dec"
    {"txtDecSign", {3750, 30, 255, 285}},     {"txtDecDeg", {4035, 30, 350, 285}},
    {"txtDecMin", {4405, 30, 450, 285}},      {"Line1", {1670, 330, 3600, 30}},
    {"cmdQuickGoto", {0, 375, 1680, 345}},    {"Label14", {1845, 405, 255, 195}}, // "RA"
    {"txtGotoRAHour", {2130, 375, 350, 285}}, {"txtGotoRAMin", {2500, 375, 450, 285}},
    {"txtGotoRASec", {2980, 375, 350, 285}},  {"Label15", {3420, 405, 330, 195}}, // "Dec"
    {"cmdDecSign", {3780, 385, 255, 255}},    {"txtGotoDecSign", {3750, 405, 255, 285}},
    {"txtGotoDecDeg", {4035, 375, 350, 285}}, {"txtGotoDecMin", {4405, 375, 450, 285}},
    {"txtGotoDecSec", {4885, 375, 350, 285}},
};
// The room the design leaves right of the rows' last box, and how far the
// rule between the rows reaches past it, as the design has it.
constexpr int kBarRightMargin = 9405 - 9315;
constexpr int kLinePastLastBox = 9350 - 9315;

// The last of a container's controls in its window's tab order (the tab
// control's pages follow one another there, the hidden ones skipped by Tab).
QWidget* lastControlInside(QWidget& container)
{
    QWidget* last = &container;
    QWidget* const start = container.window();
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if (container.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    return last;
}

SkyPosition positionOf(const HandControl& window)
{
    return {window.panelBox(7)->text(), window.panelBox(8)->text(), window.panelBox(9)->text(),
            window.panelBox(10)->text(), window.panelBox(11)->text()};
}

} // namespace

HandControl::HandControl(HandControlContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(std::move(context)), m_queries(m_context.state),
      m_cycle(m_context.requeryTicks ? *m_context.requeryTicks : 0)
{
    setObjectName(QStringLiteral("HHC"));
    setWindowTitle(QStringLiteral("Vodad Ovaz Adudovu"));
    // The control places are measured for a small dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildControls();

    runUserEditor = [this] {
        runEditUserList(m_context.userCatalogPath, m_context.state, m_context.messages, this);
    };

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerAltitude"));
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &HandControl::tick);

    load();
    // The coordinate rows stand at their design places; a caption that does
    // not fit this desktop's font widens its control and the window.
    m_quickGoto->releaseRows();
    const int rowsWidth =
        placeControlRows(*m_quickGoto, kBarPlaces, RowRule{"Line1", kLinePastLastBox});
    const QSize design(std::max(twips::toPixels(kClientWidth, this),
                                twips::toPixels(4080 + kBarRightMargin, this) + rowsWidth),
                       twips::toPixels(kClientHeight, this));
    setMinimumSize(design);
    resize(design);
    // The window opens in the middle of the screen, off the main window's
    // menu and toolbar.
    if (const QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
    layoutControls();
    m_timer->start();
}

HandControl::~HandControl()
{
    if (m_context.requeryTicks)
        *m_context.requeryTicks = m_cycle.ticks();
}

void HandControl::buildControls()
{
    SkyChartStyle style;
    style.horizon = palette().color(QPalette::Light);
    style.labels = style.horizon;
    style.marker = colorFromSetting(m_context.state.Setup.ObjectColor);
    m_chart = new SkyChart(style, this);
    m_chart->setObjectName(QStringLiteral("Sky"));

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    m_panel = std::make_unique<ObjectPanel>(*this, catalogObjectBoxes(), catalogObjectLabels());

    buildTabs();

    m_quickGoto = new QuickGotoBar(
        m_context.state.Setup, m_context.messages, m_context.links,
        [this](double raHour, double raMinute, const QString& decSign, double decDeg,
               double decMinute) {
            return m_context.sky.AltitudeNow({raHour, raMinute, decSign, decDeg, decMinute});
        },
        this, QStringLiteral("txtGotoRASec"));
    m_quickGoto->setObjectName(QStringLiteral("QuickGoto"));

    struct Button
    {
        const char* name;
        const char* caption;
        void (HandControl::*command)();
    };
    const Button buttons[] = {
        {"cmdCDC", "&CDC", &HandControl::planetarium},
        {"cmdGoto", "&GoTo", &HandControl::gotoSelected},
        {"cmdFilterAlt", "&Filter", &HandControl::filterButton},
        {"cmdClose", "Close", nullptr},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        if (b.command)
            connect(button, &QPushButton::clicked, this, b.command);
        else
            connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
    m_filterLabel = new QLabel(QStringLiteral("Filter On!!!"), this);
    m_filterLabel->setObjectName(QStringLiteral("lblFilter"));
    QFont bold = m_filterLabel->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    m_filterLabel->setFont(bold);
    m_filterLabel->hide();

    // GoTo follows the tab control for the keyboard, then the typed Quick
    // GoTo row; the position row and CDC come after them.
    auto* gotoButton = findChild<QWidget*>(QStringLiteral("cmdGoto"));
    setTabOrder(lastControlInside(*m_tabs), gotoButton);
    m_quickGoto->placeTypedRowAfter(gotoButton);

    // The window sees every key first: F1, the tab cycling and Enter.
    new KeyPreview(this, [this](const QKeyEvent& key) { return handleKey(key); });
}

void HandControl::buildTabs()
{
    m_tabs = new TabRows(4, this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The hand control's pages: no Add and no picking, a find leaves the
    // rows as they were, a refused sort is the standard error.
    CatalogPageOptions options;
    options.adds = false;
    options.findClearsSelection = false;
    options.userSortAlert = false;
    options.handControl = true;
    for (Catalog catalog : kTabs) {
        auto* page = addCatalogTab(*m_tabs, catalog, options, m_context.state, m_queries,
                                   m_context.messages);
        m_pages[static_cast<size_t>(indexOf(catalog))] = page;
        // After a sort too the panel, the marker and so the GoTo follow the
        // grid's current row at once, rather than at the next minute.
        for (auto rowsMoved : {&CatalogPage::gridUsed, &CatalogPage::rowsReordered})
            connect(page, rowsMoved, this, [this, page] {
                if (page == shownPage())
                    showSelectedObject();
            });
        connect(page, &CatalogPage::rowDoubleClicked, this, &HandControl::gotoSelected);
        connect(page, &CatalogPage::defaultButtonChosen, this,
                [this](QPushButton* button) { m_defaultButton.set(button); });
    }
    // The user page's Edit button opens the user-catalog editor.
    CatalogPage* user = page(Catalog::User);
    auto* edit = new QPushButton(QStringLiteral("Edit"), user);
    edit->setObjectName(QStringLiteral("cmdEditUser"));
    edit->setAutoDefault(false);
    edit->setGeometry(twips::toPixels(180, edit), twips::toPixels(1755 - 600, edit),
                      twips::toPixels(495, edit), twips::toPixels(255, edit));
    user->keepUnderSearchFrame(edit);
    connect(edit, &QPushButton::clicked, this, &HandControl::editUserObjects);
    // Above the grid, and before it for the keyboard.
    setTabOrder(user->findPrevButton(), edit);
    setTabOrder(edit, user->grid());

    connect(m_tabs, &TabRows::currentChanged, this, [this] {
        showSelectedObject();
        focusShownPage();
    });
    connect(m_tabs, &TabRows::headerFocused, this,
            [this] { QTimer::singleShot(0, this, &HandControl::focusShownPage); });
}

CatalogPage* HandControl::page(Catalog catalog) const
{
    return m_pages[static_cast<size_t>(indexOf(catalog))];
}

CatalogPage* HandControl::shownPage() const
{
    return qobject_cast<CatalogPage*>(m_tabs->currentWidget());
}

QLineEdit* HandControl::panelBox(int number) const
{
    return m_panel->box(QStringLiteral("Text%1").arg(number));
}

void HandControl::setBeep(const std::function<void()>& beep)
{
    for (CatalogPage* p : m_pages)
        p->beep = beep;
}

void HandControl::load()
{
    // One after the other, so the last page's Find First is the default.
    for (Catalog catalog : kTabs)
        page(catalog)->selectFirstOption();
    if (m_context.state.FilterOn) {
        showCustomBusyCursor();
        m_queries.rebuildWhere(m_context.sky.SiderealTimeNow());
    }

    auto catalog = Database::open(m_context.catalogPath, Database::Mode::Catalog);
    if (!catalog) {
        m_context.messages.showError(catalog.error());
        return;
    }
    auto user = Database::open(m_context.userCatalogPath, Database::Mode::UserFile);
    bool userReported = false;
    for (Catalog c : kQueryOrder) {
        const bool inUserCatalog = catalogInfo(c).userDatabase;
        if (inUserCatalog && !user) {
            if (!userReported)
                m_context.messages.showError(user.error());
            userReported = true;
            continue;
        }
        if (Status failed = page(c)->open(inUserCatalog ? user.value() : catalog.value()))
            m_context.messages.showError(*failed);
    }
    // Stars whose coordinates are no numbers are left out without a word:
    // the chart redraws every minute.
    m_mapStars = readMapStars(*catalog.value()).stars;
}

void HandControl::formatCatalogGrids()
{
    for (Catalog c : kLayoutOrder)
        page(c)->applyLayout();
    m_filterShown = m_context.state.FilterOn;
    m_filterLabel->setVisible(m_filterShown);
}

void HandControl::activate()
{
    const BoxOwnerScope ownsBoxes(this);
    repaint();
    if (m_firstActivation) {
        drawSkyMap();
        m_firstActivation = false;
        focusShownPage();
        formatCatalogGrids();
    } else if (m_filterShown != m_context.state.FilterOn) {
        // The filter was switched while this window was not active.
        m_cycle.force();
        tick();
    }
    showSelectedObject();
    restoreDefaultCursor();
}

void HandControl::tick()
{
    // The minute tick may raise a box while the user works elsewhere: it
    // belongs here all the same.
    const BoxOwnerScope ownsBoxes(this);
    if (m_inTick)
        return;
    m_inTick = true;
    const auto done = qScopeGuard([this] { m_inTick = false; });
    if (m_cycle.tick() == RefreshCycle::Step::Rebuild && !rebuild())
        return;
    drawSkyMap();
    // The busy pointer of a rebuild ends with the chart.
    restoreDefaultCursor();
    showSelectedObject(true);
}

bool HandControl::rebuild()
{
    if (m_context.state.FilterOn) {
        showCustomBusyCursor();
        m_queries.rebuildWhere(m_context.sky.SiderealTimeNow());
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    for (Catalog c : kQueryOrder) {
        if (Status failed = page(c)->requery()) {
            restoreDefaultCursor();
            if (m_cycle.shouldReport(*failed)) {
                // No tick comes while the box is open; the next one tries
                // the rebuild again.
                m_timer->stop();
                m_context.messages.showError(*failed);
                m_timer->start();
            }
            return false;
        }
    }
    formatCatalogGrids();
    m_cycle.rebuilt();
    return true;
}

void HandControl::drawSkyMap()
{
    BusyCursor busy;
    const QColor highlight = palette().color(QPalette::Light);
    m_chart->setHorizonColor(highlight);
    m_chart->setLabelColor(highlight);
    useMarkerColor();
    m_chart->drawSkyMap(horizontalPositions(m_mapStars, m_context.sky.frameNow()));
}

void HandControl::useMarkerColor()
{
    m_chart->setMarkerColor(colorFromSetting(m_context.state.Setup.ObjectColor));
}

void HandControl::showSelectedObject(bool fromTimer)
{
    const BoxOwnerScope ownsBoxes(this);
    const CatalogPage* shown = shownPage();
    const Records* records = shown ? shown->records() : nullptr;
    m_panel->showCurrent(records);
    panelBox(13)->clear();
    const std::optional<ShownObject> object = shownObject();
    // Another object shown, by the user, the program or a tick, may report
    // again.
    if (object != m_reportedObject)
        m_reportedObject.reset();
    if (!object) {
        // Nothing to mark on an empty page.
        m_chart->drawObjectMarker(std::nullopt);
        return;
    }
    const SkyPosition position = positionOf(*this);
    const bool valid = sky::coordinates(position).has_value();
    // Read afresh and placeable, the object reports again should it break
    // once more.
    if (valid)
        m_reportedObject.reset();
    // An object with broken coordinates reports once while it stays the one
    // shown: a tick leaves it alone, so that no box comes up every minute,
    // and so does the activation that follows the closing of its box, which
    // would otherwise bring the box back at once, for ever. Its altitude
    // shows as the 0 the computation gives it, with no marker.
    if (!valid && (fromTimer || object == m_reportedObject)) {
        panelBox(13)->setText(numbers::boxForm(0.0));
        m_chart->drawObjectMarker(std::nullopt);
        return;
    }
    if (!valid)
        m_reportedObject = object; // before the box, whose closing activates the window
    const double altitude = m_context.sky.AltitudeNow(position);
    panelBox(13)->setText(numbers::boxForm(altitude));
    std::optional<sky::Horizontal> marker;
    if (valid && altitude > 0)
        marker = sky::Horizontal{altitude, m_context.sky.AzimuthNow(position)};
    m_chart->drawObjectMarker(marker);
}

std::optional<HandControl::ShownObject> HandControl::shownObject() const
{
    const CatalogPage* shown = shownPage();
    const Records* records = shown ? shown->records() : nullptr;
    if (!records || !records->hasCurrent())
        return std::nullopt;
    return ShownObject{shown->catalog(), records->bookmark()};
}

std::optional<SkyPosition> HandControl::shownObjectPosition() const
{
    return shownObject() ? std::optional(positionOf(*this)) : std::nullopt;
}

void HandControl::focusShownPage()
{
    if (CatalogPage* shown = shownPage())
        shown->focusSearchBox();
}

void HandControl::gotoSelected()
{
    const BoxOwnerScope ownsBoxes(this);
    const std::optional<SkyPosition> position = shownObjectPosition();
    if (!position)
        return;
    if (!sky::coordinates(*position)) {
        m_reportedObject = shownObject();
        reportInvalidCoordinates(m_context.messages);
        return;
    }
    const GotoOutcome outcome = alertThenGoTo(
        scopeTarget(*position), [&] { return m_context.sky.AltitudeNow(*position); },
        m_context.state.Setup, m_context.messages, m_context.links);
    if (outcome != GotoOutcome::Cancelled)
        focusShownPage();
}

void HandControl::planetarium()
{
    const BoxOwnerScope ownsBoxes(this);
    const std::optional<SkyPosition> position = shownObjectPosition();
    if (!position)
        return;
    focusShownPage();
    if (!CDCMove(scopeTarget(*position), 5, m_context.planetarium, m_context.messages))
        return;
    if (raiseWindowTitled && raiseWindowTitled(QStringLiteral("Cartes du Ciel")))
        return;
    // The planetarium behind both windows comes into view.
    showMinimized();
    if (m_context.mainWindow)
        m_context.mainWindow->showMinimized();
}

void HandControl::filterButton()
{
    const BoxOwnerScope ownsBoxes(this);
    // No tick rebuilds while the dialog edits the filter, and the timer is
    // back on however the dialog ends.
    m_timer->stop();
    const auto restart = qScopeGuard([this] { m_timer->start(); });
    m_cycle.force();
    pressFilterButton(m_context.state, m_context.filterIniPath, m_context.messages, this,
                      [this] { tick(); });
}

void HandControl::editUserObjects()
{
    const BoxOwnerScope ownsBoxes(this);
    if (runUserEditor)
        runUserEditor();
    repaint();
    if (Status failed = page(Catalog::User)->requery())
        m_context.messages.showError(*failed);
    if (shownPage() == page(Catalog::User)) {
        // The user's objects are read afresh: one still broken says so again.
        m_reportedObject.reset();
        showSelectedObject();
    }
}

void HandControl::cycleTab(int step)
{
    m_tabs->cycle(step);
}

bool HandControl::handleKey(const QKeyEvent& press)
{
    const int key = press.key();
    if (key == Qt::Key_F1) {
        if (showHelp)
            showHelp();
        return false;
    }
    // The window turns the pages itself, and keeps the key from the control
    // with the focus.
    if (const int step = TabRows::cycleStep(key, press.modifiers())) {
        cycleTab(step);
        return true;
    }
    return m_defaultButton.enter(press, QApplication::focusWidget());
}

void HandControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
    if (event->type() == QEvent::PaletteChange && !m_firstActivation)
        drawSkyMap(); // the horizon follows the night palette at once
}

void HandControl::layoutControls()
{
    const int width = twips::fromPixels(this->width(), this);
    const int height = twips::fromPixels(this->height(), this);
    placeControls(*this, kPlaces, [width, height](const ControlPlace& p) -> std::optional<QRect> {
        const QLatin1String name(p.name);
        QRect r = p.twips;
        if (name == QLatin1String("QuickGoto")) {
            r.moveTop(height - 1200);
            r.setWidth(width - 4095);
        } else if (name == QLatin1String("cmdClose") || name == QLatin1String("cmdFilterAlt")) {
            r.moveTop(height - 390);
        } else if (name == QLatin1String("lblFilter")) {
            r.moveTop(height - 340);
        } else if (name == QLatin1String("SSTab1")) {
            r.setWidth(width - 4120);
            r.setHeight(height - 1275);
        }
        return r;
    });
    for (CatalogPage* p : m_pages) {
        const int gridHeight = height - (p->catalog() == Catalog::User ? 3420 : 3195);
        p->setGridSize({twips::toPixels(width - 4525, this), twips::toPixels(gridHeight, this)});
    }
}

void HandControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

} // namespace stelvane

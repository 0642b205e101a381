#include "listwindow/ObservingListWindow.h"

#include "core/ProgramState.h"
#include "core/UserFiles.h"
#include "listwindow/ClearGoto.h"
#include "listwindow/ListOperations.h"
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "platform/RecordSetModel.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"
#include "sky/SkyChart.h"
#include "telescope/ScopeControl.h"
#include "widgets/ControlPlaces.h"
#include "widgets/GridColumns.h"
#include "widgets/KeyPreview.h"
#include "widgets/MdiChildSizing.h"
#include "widgets/ObjectPanel.h"
#include "widgets/ReadOnlyGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace stelvane {

namespace {

constexpr int kAltitudeIntervalMs = 60000;

} // namespace

ObservingListWindow::ObservingListWindow(Kind kind, const QString& path, const QString& title,
                                         const QString& catalogPath, ProgramState& state,
                                         Messenger& messages, ListWindowServices services,
                                         QWidget* parent)
    : QWidget(parent), m_kind(kind), m_path(path), m_title(title), m_catalogPath(catalogPath),
      m_state(state), m_messages(messages), m_services(std::move(services)),
      m_sort(listrules::initialSort())
{
    setObjectName(kind == Kind::CurrentList ? QStringLiteral("CurrentList")
                                            : QStringLiteral("CurrentListFixed"));
    setWindowTitle(QStringLiteral("Objects"));
    // The control places are measured for a small dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    buildControls();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerAltitude"));
    m_timer->setInterval(kAltitudeIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ObservingListWindow::altitudeTick);
    m_timer->start();

    if (Status failed = load())
        m_messages.showError(*failed);
    if (m_skippedMapStars > 0)
        // Said once, when the window opens: the chart redraws every minute.
        m_messages.inform(
            QStringLiteral("Invalid Coordinates"),
            QStringLiteral("%1 map %2 with invalid coordinates left out of "
                           "the sky chart.")
                .arg(m_skippedMapStars)
                .arg(m_skippedMapStars == 1 ? QStringLiteral("star") : QStringLiteral("stars")),
            Messenger::Icon::Warning);

    const listlayout::Rules& rules = listlayout::rules(m_kind);
    resize(twips::toPixels(rules.minOuterWidth, this), twips::toPixels(rules.minOuterHeight, this));
    layoutControls();
}

ObservingListWindow::~ObservingListWindow() = default;

void ObservingListWindow::buildControls()
{
    const bool compact = m_kind == Kind::CurrentListFixed;

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);

    if (compact) {
        auto* heading = new QLabel(QStringLiteral("Current Object Info"), this);
        heading->setObjectName(QStringLiteral("Label1"));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_panel = std::make_unique<ObjectPanel>(*this, catalogObjectBoxes(), catalogObjectLabels());
    // A label has 180 twips above the box that overlaps it: a line of the
    // window's 8-point font is a pixel taller, so its descenders would touch
    // the box. Half a point less fits the whole text above.
    for (QLabel* label : m_panel->labels()) {
        QFont smaller = label->font();
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        label->setFont(smaller);
    }

    m_counter = new QLineEdit(this);
    m_counter->setObjectName(QStringLiteral("txtRecordCounter"));
    m_counter->setReadOnly(true);

    // Tab leaves the grid, typed letters jump to no row, and only the left
    // button moves the entry or sends a GoTo: what the telescope gets is
    // what the user chose.
    m_grid = new ReadOnlyGrid(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    keepRowsOneLineHigh(*m_grid);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ObservingListWindow::headerClicked);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { gotoCurrent(); });

    SkyChartStyle style;
    style.horizon = palette().color(QPalette::Light);
    style.labels = style.horizon;
    style.marker = colorFromSetting(m_state.Setup.ObjectColor);
    m_sky = new SkyChart(style, this);
    m_sky->setObjectName(QStringLiteral("Sky"));

    struct ButtonRow
    {
        const char* name;
        const char* text;
        void (ObservingListWindow::*action)();
    };
    const ButtonRow buttons[] = {
        {"cmdPrevious", "Pre&vious", &ObservingListWindow::movePrevious},
        {"cmdNext", "&Next", &ObservingListWindow::moveNext},
        {"cmdGoto", "&GoTo", &ObservingListWindow::gotoCurrent},
        {"cmdObserved", "&Observed", &ObservingListWindow::toggleObserved},
        {"cmdCDC", "&CDC", &ObservingListWindow::planetarium},
        // Letters no other button here nor the main window's menu bar and
        // telescope bar take.
        {"cmdClearGoto", "Clear Go &Marks", &ObservingListWindow::clearGoMarks},
        {"cmdEdit", "&Edit List", &ObservingListWindow::editList},
    };
    for (const ButtonRow& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.action);
    }
    if (compact) {
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setObjectName(QStringLiteral("cmdClose"));
        connect(close, &QPushButton::clicked, this, [this] {
            if (QMdiSubWindow* sub = m_sizing->frame())
                sub->close();
            else
                this->close();
        });
    }

    // The window moves the list itself and keeps the key from the control,
    // so that one press moves one entry.
    new KeyPreview(this,
                   [this](const QKeyEvent& key) { return handleKey(key.key(), key.modifiers()); });
    m_sizing = new MdiChildSizing(this, listlayout::rules(m_kind),
                                  compact ? std::optional(MdiChildSizing::fixedFrameFlags())
                                          : std::nullopt);
    connect(m_sizing, &MdiChildSizing::layoutNeeded, this, &ObservingListWindow::layoutControls);
    connect(m_sizing, &MdiChildSizing::activated, this, &ObservingListWindow::activate);
}

QLineEdit* ObservingListWindow::panelBox(int number) const
{
    return m_panel->box(QStringLiteral("Text%1").arg(number));
}

Status ObservingListWindow::load()
{
    auto opened = openListFile(m_path);
    if (!opened)
        return opened.error();

    m_records = new RecordSet(opened.value(), listrules::listQuery(m_sort.order),
                              QStringLiteral("Objects"), this);
    m_model = new RecordSetModel(m_records, this);
    m_binding = new GridBinding(m_grid, m_model, this);
    connect(m_binding, &GridBinding::currentCellChanged, this, &ObservingListWindow::onCellChanged);
    if (Status failed = m_records->requery())
        return failed;

    setWindowTitle(caption());

    auto catalog = Database::open(m_catalogPath, Database::Mode::Catalog);
    if (!catalog)
        return catalog.error();
    MapStarsRead read = readMapStars(*catalog.value());
    m_mapStars = std::move(read.stars);
    m_skippedMapStars = read.skipped;
    return std::nullopt;
}

QString ObservingListWindow::caption() const
{
    return QStringLiteral("Objects - ") + m_title;
}

void ObservingListWindow::refresh()
{
    repaint();
}

bool ObservingListWindow::altitudeTimerEnabled() const
{
    return m_timer->isActive();
}

void ObservingListWindow::setAltitudeTimerEnabled(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void ObservingListWindow::applyListGridLayout()
{
    if (m_model)
        applyGridColumns(*m_grid, *m_model, listrules::listGridLayout());
}

SkyPosition ObservingListWindow::panelPosition() const
{
    return {panelBox(7)->text(), panelBox(8)->text(), panelBox(9)->text(), panelBox(10)->text(),
            panelBox(11)->text()};
}

void ObservingListWindow::onCellChanged(const CellChange& change)
{
    // Past either end for a moment (a step beyond the last entry): the
    // navigation puts it back on the end entry, so nothing changes here.
    if (change.row < 0 && m_records->recordCount() > 0)
        return;
    m_panel->showCurrent(m_records);
    if (m_skyMapPending)
        return; // the first activation shows the entry
    if (m_records->recordCount() == 0)
        m_counter->clear();
    else
        showCurrentEntry();
}

void ObservingListWindow::showCurrentEntry()
{
    showAltitudeAndMarker(false);
    m_counter->setText(
        listrules::recordCounterText(m_records->currentRow(), m_records->recordCount()));
}

void ObservingListWindow::showAltitudeAndMarker(bool fromTimer)
{
    if (!m_records || !m_records->hasCurrent() || !m_services.altitudeNow)
        return;
    const SkyPosition position = panelPosition();
    const bool valid = sky::coordinates(position).has_value();
    // A timer tick leaves an entry with broken coordinates alone, so that no
    // message box comes up every minute.
    if (fromTimer && !valid)
        return;
    const double altitude = m_services.altitudeNow(position);
    panelBox(13)->setText(numbers::boxForm(altitude));
    std::optional<sky::Horizontal> marker;
    if (valid && altitude > 0 && m_services.azimuthNow)
        marker = sky::Horizontal{altitude, m_services.azimuthNow(position)};
    m_sky->drawObjectMarker(marker);
}

void ObservingListWindow::drawSkyMap()
{
    BusyCursor busy;
    m_sky->setHorizonColor(palette().color(QPalette::Light));
    m_sky->setLabelColor(palette().color(QPalette::Light));
    useMarkerColor();
    // The panel's altitude comes from the same computation, rounding
    // included, so a star and a marker at one place land on one point.
    m_sky->drawSkyMap(m_services.siteNow ? horizontalPositions(m_mapStars, m_services.siteNow())
                                         : std::vector<sky::Horizontal>{});
}

void ObservingListWindow::activate()
{
    refresh();
    applyListGridLayout();
    if (m_skyMapPending) {
        drawSkyMap();
        m_skyMapPending = false;
    }
    if (!m_records || m_records->recordCount() == 0) {
        m_counter->clear();
        return;
    }
    if (m_counterPending) {
        m_counterPending = false;
        if (m_records->currentRow() != 0)
            m_records->moveFirst(); // shows the entry through the row change
        else
            showCurrentEntry();
        return;
    }
    showAltitudeAndMarker(false);
}

void ObservingListWindow::headerClicked(int column)
{
    const auto next = listrules::sortAfterHeaderClick(column, m_sort.key);
    if (!next || !m_records)
        return;
    m_sort = *next;
    // The rows come back with the first entry current, which the row change
    // shows.
    if (Status failed = m_records->requery(listrules::listQuery(m_sort.order))) {
        m_messages.showError(*failed);
        return;
    }
    applyListGridLayout();
    // The widths came back after the rows: the sorted column is brought into
    // view only now.
    m_binding->showCurrentCell();
    if (m_records->recordCount() == 0)
        m_counter->clear();
}

Status ObservingListWindow::requeryToFirstEntry()
{
    if (!m_records)
        return AppError::make(AppError::DatabaseError, QStringLiteral("The list is not open"));
    Status failed = m_records->requery(listrules::listQuery(m_sort.order));
    refresh();
    applyListGridLayout();
    if (m_records->recordCount() == 0)
        m_counter->clear();
    return failed;
}

void ObservingListWindow::gotoCurrent()
{
    if (!m_records || !m_records->hasCurrent())
        return;
    const SkyPosition position = panelPosition();
    // Read as the altitude and the telescope read them, so what the panel
    // shows an altitude for can be sent.
    if (!sky::coordinates(position)) {
        reportInvalidCoordinates(m_messages);
        return;
    }
    std::function<double()> altitude;
    if (m_services.altitudeNow)
        altitude = [&] { return m_services.altitudeNow(position); };
    const auto send = [&] { return m_services.scopeGoTo && m_services.scopeGoTo(position); };
    if (alertThenGoTo(altitude, m_state.Setup, m_messages, send) != GotoOutcome::Sent)
        return;
    if (Status failed = listops::markGotoSent(*m_records))
        m_messages.showError(*failed);
}

void ObservingListWindow::toggleObserved()
{
    if (!m_records || !m_records->hasCurrent())
        return;
    if (Status failed = listops::toggleObserved(*m_records))
        m_messages.showError(*failed);
}

void ObservingListWindow::clearGoMarks()
{
    if (!m_records || !m_records->hasCurrent())
        return;
    m_state.ClearGotoChoice = QStringLiteral("None");
    if (m_services.showClearGoto) {
        m_services.showClearGoto();
    } else {
        ClearGoto dialog(m_state, this);
        centreOverOwner(dialog);
        dialog.exec();
    }
    Status failed;
    if (m_state.ClearGotoChoice == QLatin1String("This"))
        failed = listops::clearGotoMarks(*m_records, listops::ClearScope::Current);
    else if (m_state.ClearGotoChoice == QLatin1String("All"))
        failed = listops::clearGotoMarks(*m_records, listops::ClearScope::All);
    if (failed)
        m_messages.showError(*failed);
}

void ObservingListWindow::beep()
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

void ObservingListWindow::moveNext()
{
    if (m_records && listops::stepNext(*m_records) == listops::Step::StoppedAtEnd)
        beep();
}

void ObservingListWindow::movePrevious()
{
    if (m_records && listops::stepPrevious(*m_records) == listops::Step::StoppedAtEnd)
        beep();
}

void ObservingListWindow::moveToFirstEntry()
{
    if (m_records && m_records->recordCount() > 0)
        m_records->moveFirst();
}

void ObservingListWindow::moveToLastEntry()
{
    if (m_records && m_records->recordCount() > 0)
        m_records->moveLast();
}

bool ObservingListWindow::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl counts only when held alone.
    const bool ctrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Home:
        moveToFirstEntry();
        return true;
    case Qt::Key_End:
        moveToLastEntry();
        return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        ctrl ? moveToFirstEntry() : movePrevious();
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        ctrl ? moveToLastEntry() : moveNext();
        return true;
    default:
        return false;
    }
}

void ObservingListWindow::planetarium()
{
    if (!m_records || !m_records->hasCurrent() || !m_services.planetariumMove)
        return;
    m_services.planetariumMove(panelPosition());
}

void ObservingListWindow::editList()
{
    setAltitudeTimerEnabled(false);
    if (m_services.editList)
        m_services.editList();
    setAltitudeTimerEnabled(true);
    if (Status failed = requeryToFirstEntry())
        m_messages.showError(*failed);
}

void ObservingListWindow::altitudeTick()
{
    if (m_inTick)
        return;
    m_inTick = true;
    drawSkyMap();
    if (m_records && m_records->recordCount() > 0)
        showAltitudeAndMarker(true);
    m_inTick = false;
}

void ObservingListWindow::useMarkerColor()
{
    m_sky->setMarkerColor(colorFromSetting(m_state.Setup.ObjectColor));
}

void ObservingListWindow::layoutControls()
{
    const int outerWidth = m_sizing->outerWidthTwips();
    const int innerHeight = twips::fromPixels(height(), this);
    placeControls(*this, listlayout::placesFor(m_kind, outerWidth, innerHeight));
}

void ObservingListWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The chart's horizon and compass letters take the palette's highlight:
    // a switch to the night palette shows on the chart at once.
    if (event->type() == QEvent::PaletteChange && m_sky) {
        m_sky->setHorizonColor(palette().color(QPalette::Light));
        if (!m_skyMapPending)
            altitudeTick();
    }
}

void ObservingListWindow::closeEvent(QCloseEvent* event)
{
    // The frame in the main window's area tells the main window; the window
    // itself only stops its minute ticks.
    m_timer->stop();
    event->accept();
}

} // namespace stelvane

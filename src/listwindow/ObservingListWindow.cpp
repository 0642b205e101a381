#include "listwindow/ObservingListWindow.h"

#include "core/ProgramState.h"
#include "listwindow/ClearGoto.h"
#include "listwindow/ListOperations.h"
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "platform/RecordSetModel.h"
#include "platform/Schema.h"
#include "platform/Twips.h"
#include "sky/SkyChart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace stelvane {

namespace {

constexpr int kAltitudeIntervalMs = 60000;
constexpr int kRowHeightTwips = 220;

// The panel boxes Text1 .. Text12 and the fields they show.
constexpr std::array<listrules::Column, 12> kPanelFields{
    listrules::Category,      listrules::ObjectNum, listrules::Name,      listrules::Type,
    listrules::Constellation, listrules::Magnitude, listrules::RAHour,    listrules::RAMinute,
    listrules::DecSign,       listrules::DecDeg,    listrules::DecMinute, listrules::Info,
};

struct LabelText
{
    const char* name;
    const char* text;
};

constexpr LabelText kLabels[] = {
    {"Label4", "Category"},
    {"Label5", "Number"},
    {"Label6", "Common/Alt Name"},
    {"Label7", "Type (sub-category)"},
    {"Label8", "Constellation"},
    {"Label9", "Magnitude"},
    {"Label10", "Right Ascension"},
    {"Label12", "Declination"},
    {"Label13", "Additional Information"},
    {"Label11", "Current Altitude"},
};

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

    const listlayout::Rules& rules = listlayout::rules(m_kind);
    resize(twips::toPixels(rules.minOuterWidth, this), twips::toPixels(rules.minOuterHeight, this));
    placeControls();
}

ObservingListWindow::~ObservingListWindow() = default;

Qt::WindowFlags ObservingListWindow::subWindowFlags(Kind kind)
{
    if (kind == Kind::CurrentList)
        return Qt::SubWindow;
    // A fixed dialog border: no minimise and maximise buttons.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

QMdiSubWindow* ObservingListWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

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
        heading->setAlignment(Qt::AlignCenter);
    }
    for (const LabelText& l : kLabels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
    }
    for (int i = 0; i < 13; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        box->setReadOnly(true);
        m_text[static_cast<size_t>(i)] = box;
    }
    for (int n : {7, 8, 10, 11})
        panelBox(n)->setAlignment(Qt::AlignRight);
    panelBox(9)->setAlignment(Qt::AlignHCenter);
    panelBox(13)->setAlignment(Qt::AlignHCenter);

    m_counter = new QLineEdit(this);
    m_counter->setObjectName(QStringLiteral("txtRecordCounter"));
    m_counter->setReadOnly(true);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ObservingListWindow::headerClicked);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { gotoCurrent(); });
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Every row takes the one height, whatever height was dragged to.
        if (m_resizingRows)
            return;
        m_resizingRows = true;
        m_grid->verticalHeader()->setDefaultSectionSize(twips::toPixels(kRowHeightTwips, this));
        for (int row = 0; row < m_grid->verticalHeader()->count(); ++row)
            m_grid->setRowHeight(row, twips::toPixels(kRowHeightTwips, this));
        m_resizingRows = false;
    });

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
        {"cmdClearGoto", "Clear Go Marks", &ObservingListWindow::clearGoMarks},
        {"cmdEdit", "Edit List", &ObservingListWindow::editList},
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
            if (QMdiSubWindow* sub = subWindow())
                sub->close();
            else
                this->close();
        });
    }

    // Key preview: the window sees every key pressed in any of its controls.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(this);
}

QLineEdit* ObservingListWindow::panelBox(int number) const
{
    if (number < 1 || number > 13)
        return nullptr;
    return m_text[static_cast<size_t>(number - 1)];
}

Status ObservingListWindow::load()
{
    auto opened = Database::open(m_path, Database::Mode::UserFile);
    if (!opened)
        return opened.error();
    if (!opened.value()->hasTable(QStringLiteral("Objects"), schema::listEntryFields()))
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("The file holds no observing list"));

    m_records = new RecordSet(opened.value(), listrules::listQuery(m_sort.order),
                              QStringLiteral("Objects"), this);
    m_model = new RecordSetModel(m_records, this);
    m_grid->setModel(m_model);
    connect(m_records, &RecordSet::currentRowChanged, this,
            &ObservingListWindow::onCurrentRowChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_syncingGrid && current.isValid())
                    m_records->setCurrentRow(current.row());
            });
    if (Status failed = m_records->requery())
        return failed;

    setWindowTitle(caption());

    auto catalog = Database::open(m_catalogPath, Database::Mode::Catalog);
    if (!catalog)
        return catalog.error();
    m_mapStars = readMapStars(*catalog.value()).stars;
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
    if (!m_model)
        return;
    const auto& layout = listrules::listGridLayout();
    m_model->clearLayout();
    for (int c = 0; c < listrules::kColumnCount && c < m_model->columnCount(); ++c) {
        const listrules::GridColumn& column = layout[static_cast<size_t>(c)];
        if (column.caption)
            m_model->setCaption(c, *column.caption);
        if (column.alignment)
            m_model->setAlignment(c, *column.alignment);
        m_grid->setColumnHidden(c, false);
        m_grid->setColumnWidth(c, twips::toPixels(column.widthTwips, this));
    }
}

SkyPosition ObservingListWindow::panelPosition() const
{
    return {panelBox(7)->text(), panelBox(8)->text(), panelBox(9)->text(), panelBox(10)->text(),
            panelBox(11)->text()};
}

void ObservingListWindow::showPanel()
{
    const bool current = m_records && m_records->hasCurrent();
    for (size_t i = 0; i < kPanelFields.size(); ++i) {
        const QVariant v =
            current ? m_records->value(m_records->currentRow(), kPanelFields[i]) : QVariant();
        m_text[i]->setText(v.isNull() ? QString() : v.toString());
        m_text[i]->setCursorPosition(0);
    }
}

void ObservingListWindow::onCurrentRowChanged(int row)
{
    // Past either end for a moment (a step beyond the last entry): the
    // navigation puts it back on the end entry, so nothing changes here.
    if (!m_records->hasCurrent() && m_records->recordCount() > 0)
        return;
    showPanel();
    if (m_records->hasCurrent()) {
        m_syncingGrid = true;
        const int column = std::max(m_grid->currentIndex().column(), 0);
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, column),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        m_grid->scrollTo(m_model->index(row, column));
        m_syncingGrid = false;
    }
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
    m_sky->setMarkerColor(colorFromSetting(m_state.Setup.ObjectColor));
    std::vector<sky::Horizontal> stars;
    if (m_services.siteNow) {
        // The panel's altitude comes from the same computation, rounding
        // included, so a star and a marker at one place land on one point.
        const SkyFrame frame = m_services.siteNow();
        stars.reserve(m_mapStars.size());
        for (const sky::Equatorial& star : m_mapStars)
            stars.push_back(
                sky::horizontal(star.raDeg, star.decDeg, frame.siderealDeg, frame.latitudeDeg));
    }
    m_sky->drawSkyMap(stars);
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
    if (m_state.Setup.UseAltLimit && m_services.confirmAltitude &&
        !m_services.confirmAltitude(position))
        return;
    if (!m_services.scopeGoTo || !m_services.scopeGoTo(position))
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

bool ObservingListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The main window's area is watched by every open list window, for its
    // size only: a key pressed there is no window's own.
    if (watched == m_watchedArea) {
        if (event->type() == QEvent::Resize)
            layoutControls();
        return QWidget::eventFilter(watched, event);
    }
    // The window moves the list itself and keeps the key from the control,
    // so that one press moves one entry.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && isAncestorOf(widget)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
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

void ObservingListWindow::placeControls()
{
    const QMdiSubWindow* sub = subWindow();
    const int outerWidth = twips::fromPixels(sub ? sub->width() : width(), this);
    const int innerHeight = twips::fromPixels(height(), this);
    const listlayout::Computed computed = listlayout::layoutFor(m_kind, outerWidth, innerHeight);
    const bool standard = m_kind == Kind::CurrentList;

    for (const listlayout::ControlPlace& place : listlayout::controlPlaces()) {
        const std::optional<QRect>& rect = standard ? place.standard : place.compact;
        auto* control = findChild<QWidget*>(QString::fromLatin1(place.name));
        if (!rect || !control)
            continue;
        QRect inTwips = *rect;
        if (place.row == listlayout::Row::Navigation)
            inTwips.moveTop(computed.navigationTop);
        else if (place.row == listlayout::Row::Lower)
            inTwips.moveTop(computed.lowerTop);
        if (control == m_sky)
            inTwips.moveLeft(computed.skyLeft);
        if (control == m_grid) {
            inTwips = computed.grid;
            if (inTwips.width() < 0 || inTwips.height() < 0)
                continue; // minimised: the next restore lays it out again
        }
        int width = twips::toPixels(inTwips.width(), this);
        // Labels measured for another font would cut their last letters.
        if (qobject_cast<QLabel*>(control))
            width = std::max(width, control->sizeHint().width());
        control->setGeometry(twips::toPixels(inTwips.x(), this), twips::toPixels(inTwips.y(), this),
                             width, twips::toPixels(inTwips.height(), this));
    }
}

void ObservingListWindow::layoutControls()
{
    QMdiSubWindow* sub = subWindow();
    if (sub && sub->isMaximized() && sub->mdiArea()) {
        const QSize area = sub->mdiArea()->viewport()->size();
        if (listlayout::mustLeaveMaximised(m_kind, twips::fromPixels(area.width(), this),
                                           twips::fromPixels(area.height(), this))) {
            // Queued: the frame is still changing its state when it reports it.
            // The new size lays the window out again.
            QMetaObject::invokeMethod(sub, &QMdiSubWindow::showNormal, Qt::QueuedConnection);
            return;
        }
    }
    placeControls();
}

void ObservingListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void ObservingListWindow::watchSubWindow()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub)
        return;
    // A maximised window keeps its minimum size when the main window shrinks,
    // so the area's own size changes are watched too.
    if (sub->mdiArea() && m_watchedArea != sub->mdiArea()->viewport()) {
        m_watchedArea = sub->mdiArea()->viewport();
        m_watchedArea->installEventFilter(this);
    }
    if (m_watchedSubWindow == sub)
        return;
    m_watchedSubWindow = sub;
    const listlayout::Rules& rules = listlayout::rules(m_kind);
    sub->setMinimumSize(twips::toPixels(rules.minOuterWidth, this),
                        twips::toPixels(rules.minOuterHeight, this));
    sub->resize(sub->minimumSize());
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                    activate();
                layoutControls();
            });
}

void ObservingListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchSubWindow();
    layoutControls();
}

void ObservingListWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The main window's area takes the window in before it shows it.
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    // A window of its own (outside a main window's area) activates like a
    // child window does.
    if (event->type() == QEvent::ActivationChange && !subWindow() && isActiveWindow())
        activate();
}

void ObservingListWindow::closeEvent(QCloseEvent* event)
{
    // The frame in the main window's area tells the main window; the window
    // itself only stops its minute ticks.
    m_timer->stop();
    event->accept();
}

} // namespace stelvane

#pragma once

#include "listwindow/ListLayout.h"
#include "listwindow/ListRules.h"
#include "listwindow/ListWindow.h"
#include "listwindow/ListWindowServices.h"
#include "sky/SkyMath.h"
#include "widgets/GridBinding.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;
class QTableView;
class QTimer;

namespace stelvane {

class Messenger;
class RecordSet;
class RecordSetModel;
class SkyChart;
class MdiChildSizing;
class ObjectPanel;
struct ProgramState;

// One open observing list: the grid in any column's order, the current
// entry's panel, altitude and place on the sky chart, GoTo, the marks and
// the moves through the list. Both layouts are this one class.
class ObservingListWindow : public QWidget, public ListWindow
{
    Q_OBJECT

public:
    using Kind = listlayout::Kind;

    // Opens the list file at path (title: its name with extension). The map
    // stars come from the catalog database at catalogPath. A failure while
    // opening is shown through messages; the window then stays with what it
    // could set up.
    ObservingListWindow(Kind kind, const QString& path, const QString& title,
                        const QString& catalogPath, ProgramState& state, Messenger& messages,
                        ListWindowServices services, QWidget* parent = nullptr);
    ~ObservingListWindow() override;

    Kind kind() const { return m_kind; }

    // ListWindow
    QString txtDataSource() const override { return m_path; }
    QString txtStelvaneTitle() const override { return m_title; }
    QString caption() const override;
    void refresh() override;
    bool altitudeTimerEnabled() const override;
    void setAltitudeTimerEnabled(bool on) override;
    RecordSet* datPrimary() override { return m_records; }
    QTableView* grdDataGrid() override { return m_grid; }
    QLineEdit* txtRecordCounter() override { return m_counter; }
    void applyListGridLayout() override;
    Status requeryToFirstEntry() override;
    QWidget* widget() override { return this; }

    // The window's own steps, also reached by its buttons and keys.
    void activate();
    void headerClicked(int column);
    void gotoCurrent();
    void toggleObserved();
    void clearGoMarks();
    void moveNext();
    void movePrevious();
    void moveToFirstEntry();
    void moveToLastEntry();
    void planetarium();
    void editList();
    void altitudeTick();
    // The chart marks the entry in the marker colour of the settings from
    // now on, the marker already shown included.
    void useMarkerColor();

    QString sortOrder() const { return m_sort.order; }
    QString sortKey() const { return m_sort.key; }
    // Text1 .. Text13 (1-based).
    QLineEdit* panelBox(int number) const;
    SkyChart* sky() const { return m_sky; }
    QTimer* timerAltitude() const { return m_timer; }
    // The current entry's position as the panel shows it.
    SkyPosition panelPosition() const;

    // Lays the controls out for the current size (also run on every resize).
    void layoutControls();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    Status load();
    void onCellChanged(const CellChange& change);
    void showCurrentEntry();
    void showAltitudeAndMarker(bool fromTimer);
    void drawSkyMap();
    void beep();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    Kind m_kind;
    QString m_path;
    QString m_title;
    QString m_catalogPath;
    ProgramState& m_state;
    Messenger& m_messages;
    ListWindowServices m_services;

    listrules::Sort m_sort;
    bool m_skyMapPending = true;
    bool m_counterPending = true;
    bool m_inTick = false;

    std::vector<sky::Equatorial> m_mapStars;
    int m_skippedMapStars = 0;

    RecordSet* m_records = nullptr;
    RecordSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    SkyChart* m_sky = nullptr;
    QTimer* m_timer = nullptr;
    QLineEdit* m_counter = nullptr;
    std::unique_ptr<ObjectPanel> m_panel;
    GridBinding* m_binding = nullptr;
    MdiChildSizing* m_sizing = nullptr;
};

} // namespace stelvane

#pragma once

#include "editor/EditorQueries.h"
#include "handcontrol/RefreshCycle.h"
#include "sky/SkyMath.h"
#include "widgets/DefaultButton.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace stelvane {

class CatalogPage;
class Messenger;
class ObjectPanel;
class PlanetariumLink;
class QuickGotoBar;
class SkyChart;
class SkyComputations;
struct SkyPosition;
class TabRows;
struct ProgramState;
struct ScopeLinks;

// What the hand control works with; the main window supplies it.
struct HandControlContext
{
    ProgramState& state;
    SkyComputations& sky;
    Messenger& messages;
    ScopeLinks& links;
    PlanetariumLink& planetarium;
    QString catalogPath;     // Stelvane.mdb
    QString userCatalogPath; // StelvaneUserList.mdb in the data folder
    QString filterIniPath;   // Filter.ini, which the filter dialog writes
    // Minimised after the planetarium moved, when its window cannot be raised.
    QPointer<QWidget> mainWindow;
    // The refresh counter, kept by the opener from one opening of the window
    // to the next: a reopened window rebuilds when the closed one would have.
    std::shared_ptr<int> requeryTicks;
};

// "Vodad Ovaz Adudovu", the virtual hand control: every catalog at hand with
// its search and sort, the selected object's panel with its altitude now and
// the sky chart, GoTo, Quick GoTo and the telescope's position. Its catalog
// queries carry its own altitude condition for the present moment, rebuilt
// every 21 minutes by its one-minute timer.
class HandControl : public QWidget
{
    Q_OBJECT

public:
    explicit HandControl(HandControlContext context, QWidget* parent = nullptr);
    ~HandControl() override;

    // What runs each time the window becomes active: the first time the
    // chart and the grid layout; afterwards a rebuild when the filter was
    // switched elsewhere; always the panel of the shown page.
    void activate();
    // One tick of the one-minute timer (also run by the activation and the
    // filter button after they forced a rebuild).
    void tick();

    // The buttons' commands.
    void gotoSelected();
    void planetarium();
    void filterButton();
    void editUserObjects();
    void cycleTab(int step);
    // Takes the marker colour of the settings at once, as Setup changes it.
    void useMarkerColor();

    CatalogPage* page(Catalog catalog) const;
    CatalogPage* shownPage() const;
    TabRows* tabs() const { return m_tabs; }
    SkyChart* chart() const { return m_chart; }
    QuickGotoBar* quickGotoBar() const { return m_quickGoto; }
    QLabel* filterLabel() const { return m_filterLabel; }
    QTimer* timer() const { return m_timer; }
    // The button Enter clicks when the focus is on no other button.
    QPushButton* defaultButton() const { return m_defaultButton.button(); }
    // Text1 .. Text13 (1-based).
    QLineEdit* panelBox(int number) const;
    const RefreshCycle& refreshCycle() const { return m_cycle; }
    // The WHERE the window's queries use for a catalog now.
    QString where(Catalog catalog) const { return m_queries.where(catalog); }

    // Hooks a test or the app may replace.
    // F1: raises the help window or opens the help page.
    std::function<void()> showHelp;
    // The user-catalog editor, shown modally.
    std::function<void()> runUserEditor;
    // Raises the top-level window with exactly this title; false when there
    // is none or the desktop does not let a program raise another's window.
    std::function<bool(const QString& title)> raiseWindowTitled;
    // The system beep of a missed find, for every page.
    void setBeep(const std::function<void()>& beep);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildTabs();
    void load();
    void formatCatalogGrids();
    bool rebuild();
    void drawSkyMap();
    void showSelectedObject(bool fromTimer = false);
    // An object by its catalog and its row's rowid, which a requery keeps.
    struct ShownObject
    {
        Catalog catalog;
        qint64 rowid;
        bool operator==(const ShownObject&) const = default;
    };
    // The current object of the shown page; none on an empty page.
    std::optional<ShownObject> shownObject() const;
    // Where it stands, for GoTo and the planetarium: nothing on an empty
    // page, so that nothing is sent rather than RA 0h, Dec 0.
    std::optional<SkyPosition> shownObjectPosition() const;
    void focusShownPage();
    void layoutControls();
    bool handleKey(const QKeyEvent& press);

    HandControlContext m_context;
    EditorQueries m_queries;
    RefreshCycle m_cycle;
    std::vector<sky::Equatorial> m_mapStars;
    bool m_firstActivation = true;
    bool m_filterShown = false; // what lblFilter said at the last layout
    bool m_inTick = false;
    // The object whose broken coordinates were last reported, while it is
    // the one shown: closing the box activates this window again, and the
    // activation must not report the same object once more.
    std::optional<ShownObject> m_reportedObject;
    DefaultButton m_defaultButton;

    SkyChart* m_chart = nullptr;
    std::unique_ptr<ObjectPanel> m_panel;
    TabRows* m_tabs = nullptr;
    std::array<CatalogPage*, kCatalogCount> m_pages{};
    QuickGotoBar* m_quickGoto = nullptr;
    QLabel* m_filterLabel = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace stelvane

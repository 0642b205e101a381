#pragma once

#include "editor/EditorQueries.h"
#include "editor/ListEditing.h"
#include "sky/SkyMath.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace stelvane {

class CatalogPage;
class ListWindow;
class Messenger;
class RecordSet;
class RecordSetModel;
class SkyChart;
class SkyComputations;
class TabRows;
struct ProgramState;

// What the list editor is opened on and with.
struct EditListContext
{
    ListWindow& list; // the list window whose Edit button was pressed
    ProgramState& state;
    SkyComputations& sky;
    Messenger& messages;
    QString catalogPath;     // Stelvane.mdb
    QString userCatalogPath; // StelvaneUserList.mdb in the data folder
    // Tools > "&Edit User Supplied Objects", disabled while the editor is open.
    QPointer<QAction> editUserObjects;
    QString filterIniPath; // Filter.ini, which the filter dialog's OK writes
};

// "Edit - " and the list's title: the modal window in which a list is built
// from the eight catalogs. Every change goes to the list file at once; the
// list window reads the list anew when the editor closes.
class EditList : public QDialog
{
    Q_OBJECT

public:
    explicit EditList(EditListContext context, QWidget* parent = nullptr);
    ~EditList() override;

    // Lays out the grids and does the first drawing and positioning; runs at
    // the first showing and again after each of the editor's own dialogs.
    void activate();

    // Commands of the buttons.
    void addFrom(CatalogPage& page);
    void deleteEntry();
    void moveUp();
    void moveDown();
    void autoSort();
    void changeChartDate();
    // The Filter button: on through the filter dialog, off at once.
    void toggleFilter();
    // The User page's Edit button: the user-catalog editor, then the User
    // page read anew.
    void editUserObjects();
    // Opens the eight catalogs again with the queries of the moment and
    // activates the editor (after a filter or chart date change).
    void requeryCatalogs();

    // The shown tab's steps: the chart follows its catalog, the access key
    // and the focus move to its page.
    void tabChanged();
    void cycleTab(int step);

    CatalogPage* page(Catalog catalog) const;
    CatalogPage* shownPage() const;
    TabRows* tabs() const { return m_tabs; }
    QTableView* listGrid() const { return m_listGrid; }
    RecordSet* listRecords() const { return m_list; }
    QLineEdit* recordCounter() const { return m_counter; }
    SkyChart* chart() const { return m_chart; }
    QLabel* userDateLabel() const { return m_userDate; }
    QLabel* filterLabel() const { return m_filterLabel; }
    QPushButton* filterButton() const { return m_filter; }
    // 1 the list grid, 2 the shown catalog: whose current row the chart marks.
    int selectedGrid() const { return m_selectedGrid; }

    // How the chart date is chosen: true when the date changed. The app sets
    // the chart date dialog; tests set their own.
    std::function<bool(QDateTime& userDate, QWidget* parent)> chooseChartDate;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildTabs();
    void load();
    void applyListLayout();
    void placeResizable();
    void drawSkyMap();
    void plotCurrentObject();
    void listRowChanged();
    void moveEntry(listedit::Direction direction);
    bool previewKey(const QKeyEvent& key);
    void rebuildWhere();
    void showUserDate();

    EditListContext m_context;
    EditorQueries m_queries;
    std::vector<sky::Equatorial> m_mapStars;

    int m_selectedGrid = 2;
    bool m_skyMapPending = true;
    bool m_counterPending = true;
    bool m_shown = false;
    bool m_syncingList = false;

    RecordSet* m_list = nullptr;
    RecordSetModel* m_listModel = nullptr;
    QTableView* m_listGrid = nullptr;
    QLineEdit* m_counter = nullptr;
    SkyChart* m_chart = nullptr;
    QLabel* m_userDate = nullptr;
    QLabel* m_filterLabel = nullptr;
    QPushButton* m_filter = nullptr;
    TabRows* m_tabs = nullptr;
    std::array<CatalogPage*, kCatalogCount> m_pages{};
};

} // namespace stelvane

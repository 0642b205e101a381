#pragma once

#include "core/Catalogs.h"
#include "editor/CatalogSelection.h"
#include "editor/ListEditing.h"
#include "platform/Database.h"

#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace stelvane {

class KeysetRecordSet;
class EditorQueries;
class Messenger;
struct ProgramState;
class Records;
class RecordSetModel;
class SearchFrameFit;
class TabRows;

// Where the pages of the list editor and of the hand control differ.
struct CatalogPageOptions
{
    // The Add button and the picking of rows with Shift and Ctrl (editor).
    bool adds = true;
    // A find first empties the picked rows (editor).
    bool findClearsSelection = true;
    // The user catalog answers a refused sort with the "Alert!" box that
    // asks for a newer user list (editor); otherwise the standard error.
    bool userSortAlert = true;
    // The hand control's page: its own places for the search frame and the
    // grid (under an Edit button on the user page) and its own column widths.
    bool handControl = false;
};

// One catalog's page: the search frame, the Add button and the catalog grid
// with its header sort. The eight pages of the list editor (and those of the
// hand control) are this one class, driven by the catalog table.
class CatalogPage : public QWidget
{
    Q_OBJECT

public:
    // The catalog's query for an ORDER BY clause (the window's own WHERE).
    using QueryText = std::function<QString(const QString& orderBy)>;

    CatalogPage(Catalog catalog, CatalogPageOptions options, CatalogQueryTexts& shared,
                QueryText queryText, Messenger& messages, QWidget* parent = nullptr);
    ~CatalogPage() override;

    Catalog catalog() const { return m_catalog; }
    const CatalogInfo& info() const { return catalogInfo(m_catalog); }

    // Opens the catalog's rows in its database with the query of the moment.
    Status open(DatabasePtr db);
    // Runs the query of the moment again (a new filter or chart date).
    Status requery();
    Records* records() const;

    // Header click: the column's sort, kept for the run only once its query
    // has run; a refused query leaves the rows and the stored order as they
    // were and is reported.
    void headerClicked(int column);

    enum class Find
    {
        First,
        Next,
        Previous
    };
    void find(Find kind);

    // The rows an Add takes: the picked rows in picking order, else the
    // current row; none without a current row.
    std::vector<int> rowsToAdd() const;
    // The twelve catalog fields of each row, read in one go.
    listedit::CatalogRows rowFields(const std::vector<int>& rows) const;
    const CatalogSelection& selection() const { return m_selection; }
    void clearSelection();
    // Picks the rows as a press with these keys moving the current cell from
    // one row and column to another does (the grid's own presses come here).
    void pressMoved(Qt::KeyboardModifiers keys, int fromRow, int fromColumn, int toRow,
                    int toColumn);

    void applyLayout();
    // "&Add <--" on the shown page (Alt+A), "Add <--" on the others.
    void setAddAccessKey(bool on);
    // The first search option, which makes Find First the default button.
    void selectFirstOption();
    // The search box takes the focus with its text selected.
    void focusSearchBox();
    // The grid's size in pixels (the window resizes it).
    void setGridSize(QSize size);
    // A control of the page between the search frame and the grid (the
    // hand control's Edit button) keeps the gap its place leaves under the
    // frame wherever the frame grows: when the frame cannot rise far enough,
    // the control and the grid's top move down.
    void keepUnderSearchFrame(QWidget* control);

    // The page's controls in the order Tab walks them.
    QList<QWidget*> keyboardOrder() const;

    QTableView* grid() const { return m_grid; }
    QPushButton* addButton() const { return m_add; }
    QLineEdit* searchBox() const { return m_search; }
    QRadioButton* firstOption() const { return m_first; }
    QRadioButton* secondOption() const { return m_second; }
    QPushButton* findFirstButton() const { return m_findFirst; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* findPrevButton() const { return m_findPrev; }

    // The system beep of a missed find; replaceable for tests.
    std::function<void()> beep;

Q_SIGNALS:
    void addRequested();
    // A double click on a row (the hand control's GoTo).
    void rowDoubleClicked();
    // A click or a change of current row: the chart follows this catalog.
    void gridUsed();
    // A header sort brought the rows back in a new order, standing on the
    // first; gridUsed does not report it.
    void rowsReordered();
    // The page made one of its buttons the window's default button (a
    // window that is no dialog keeps the role itself).
    void defaultButtonChosen(QPushButton* button);

private:
    void buildControls();
    void showSelection();
    void makeDefault(QPushButton* button);
    SearchOption option() const;

    Catalog m_catalog;
    CatalogPageOptions m_options;
    CatalogQueryTexts& m_shared;
    QueryText m_queryText;
    Messenger& m_messages;
    CatalogSelection m_selection;
    bool m_requerying = false;
    bool m_pressPending = false;
    Qt::KeyboardModifiers m_pressKeys;

    KeysetRecordSet* m_records = nullptr;
    RecordSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_add = nullptr;
    QLineEdit* m_search = nullptr;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_second = nullptr;
    QPushButton* m_findFirst = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_findPrev = nullptr;
    SearchFrameFit* m_frameFit = nullptr;
    int m_gridPush = 0; // how far the grid's top stands below its place
};

// Makes the page of one catalog on a tab of its own, its queries composed by
// the window's queries over the shared texts of that catalog.
CatalogPage* addCatalogTab(TabRows& tabs, Catalog catalog, const CatalogPageOptions& options,
                           ProgramState& state, const EditorQueries& queries, Messenger& messages);

} // namespace stelvane

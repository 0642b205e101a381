#include "editor/CatalogPage.h"

#include "editor/EditorLayouts.h"
#include "platform/KeysetRecordSet.h"
#include "platform/Messenger.h"
#include "platform/RecordSetModel.h"
#include "platform/Schema.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace stelvane {

namespace {

// The catalog grid reports each press with the cell it moved from and to,
// so the page picks rows by the keys of that very press.
class CatalogGrid : public QTableView
{
public:
    explicit CatalogGrid(CatalogPage* page) : QTableView(page), m_page(page) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex before = currentIndex();
        QTableView::mousePressEvent(event);
        const QModelIndex after = currentIndex();
        if (after.isValid())
            m_page->pressMoved(event->modifiers(), before.isValid() ? before.row() : -1,
                               before.isValid() ? before.column() : -1, after.row(),
                               after.column());
    }

private:
    CatalogPage* m_page;
};

// The frame's controls in twips, relative to the page below its tab row
// (frame) or to the frame. The editor and the hand control each have their
// own.
struct Place
{
    int left, top, width, height;
};
struct PagePlaces
{
    Place frame, label, searchBox, optionFrame, firstOption, secondOption;
    Place findFirst, findNext, findPrev, add, grid;
    Place userSearchBox, userGrid; // the user page (the hand control's Edit button)
};
constexpr int kPageTop = 600; // the tab row above the page's own area
constexpr PagePlaces kEditorPlaces{
    {120, 720 - kPageTop, 5655, 975},
    {120, 240, 1455, 255},
    {120, 480, 1455, 285},
    {1680, 120, 1935, 735},
    {120, 240, 1575, 195},
    {120, 480, 1695, 195},
    {4200, 240, 855, 255},
    {3720, 600, 855, 255},
    {4680, 600, 855, 255},
    {70, 1800 - kPageTop, 500, 525},
    {600, 1800 - kPageTop, 5055, 4130},
    {120, 480, 1455, 285},
    {600, 1800 - kPageTop, 5055, 4130},
};
constexpr PagePlaces kHandControlPlaces{
    {120, 720 - kPageTop, 4665, 975},
    {120, 240, 1455, 255},
    {120, 480, 1455, 285},
    {1680, 120, 1935, 735},
    {120, 240, 1575, 195},
    {120, 480, 1695, 195},
    {3690, 135, 855, 255},
    {3690, 405, 855, 255},
    {3690, 675, 855, 255},
    {0, 0, 0, 0},
    {135, 1800 - kPageTop, 4800, 3630},
    {90, 480, 1455, 285},
    {135, 2025 - kPageTop, 4800, 3405},
};
constexpr int kRowHeightTwips = 220;

void place(QWidget* widget, const Place& p)
{
    widget->setGeometry(twips::toPixels(p.left, widget), twips::toPixels(p.top, widget),
                        twips::toPixels(p.width, widget), twips::toPixels(p.height, widget));
}

QString userSortAlert()
{
    return QStringLiteral("Your User List needs to be updated in order to sort on RA.\r"
                          "Please send an email to %1 for instructions.")
        .arg(QStringLiteral("support@stelvane.example"));
}

} // namespace

CatalogPage::CatalogPage(Catalog catalog, CatalogPageOptions options, CatalogQueryTexts& shared,
                         QueryText queryText, Messenger& messages, QWidget* parent)
    : QWidget(parent), beep(&QApplication::beep), m_catalog(catalog), m_options(options),
      m_shared(shared), m_queryText(std::move(queryText)), m_messages(messages)
{
    setObjectName(QStringLiteral("page") + QString::fromLatin1(info().word));
    buildControls();
}

CatalogPage::~CatalogPage() = default;

void CatalogPage::buildControls()
{
    const QString word = QString::fromLatin1(info().word);
    const SearchCaptions captions = searchCaptions(m_catalog);
    const PagePlaces& at = m_options.handControl ? kHandControlPlaces : kEditorPlaces;
    const bool userPage = m_catalog == Catalog::User;

    auto* frame = new QGroupBox(QStringLiteral("Search"), this);
    place(frame, at.frame);
    auto* label = new QLabel(QStringLiteral("Search for:"), frame);
    place(label, at.label);
    m_search = new QLineEdit(frame);
    m_search->setObjectName(QStringLiteral("txtSearch") + word);
    place(m_search, userPage ? at.userSearchBox : at.searchBox);
    auto* options = new QGroupBox(QString::fromLatin1(captions.frame), frame);
    place(options, at.optionFrame);
    m_first = new QRadioButton(QString::fromLatin1(captions.first), options);
    m_first->setObjectName(QStringLiteral("opt%1Num").arg(word));
    place(m_first, at.firstOption);
    m_second = new QRadioButton(QString::fromLatin1(captions.second), options);
    m_second->setObjectName(QStringLiteral("opt%1Name").arg(word));
    place(m_second, at.secondOption);

    auto button = [&](const char* caption, const QString& name, const Place& p) {
        auto* b = new QPushButton(QString::fromLatin1(caption), frame);
        b->setObjectName(name);
        b->setAutoDefault(false);
        place(b, p);
        return b;
    };
    m_findFirst = button("Find First", QStringLiteral("cmdFind") + word, at.findFirst);
    m_findNext = button("Find Next", QStringLiteral("cmd%1Next").arg(word), at.findNext);
    m_findPrev = button("Find Prev", QStringLiteral("cmd%1Prev").arg(word), at.findPrev);
    connect(m_findFirst, &QPushButton::clicked, this, [this] { find(Find::First); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { find(Find::Next); });
    connect(m_findPrev, &QPushButton::clicked, this, [this] { find(Find::Previous); });
    // Typing or choosing what to search makes Enter start from the first row.
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_findFirst->setDefault(true); });
    for (QRadioButton* o : {m_first, m_second})
        connect(o, &QRadioButton::clicked, this, [this] { m_findFirst->setDefault(true); });

    if (m_options.adds) {
        m_add = new QPushButton(QStringLiteral("Add <-"), this);
        m_add->setObjectName(QStringLiteral("cmdAdd") + word);
        m_add->setAutoDefault(false);
        place(m_add, at.add);
        connect(m_add, &QPushButton::clicked, this, &CatalogPage::addRequested);
    }

    auto* grid = new CatalogGrid(this);
    m_grid = grid;
    m_grid->setObjectName(QStringLiteral("DB") + QString::fromLatin1(info().queryWord));
    place(m_grid, userPage ? at.userGrid : at.grid);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The page draws its own picked rows; the grid's own selection would
    // disagree with the order kept.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CatalogPage::headerClicked);
    connect(m_grid, &QTableView::clicked, this, &CatalogPage::gridUsed);
    connect(m_grid, &QTableView::doubleClicked, this, &CatalogPage::rowDoubleClicked);
    if (m_options.adds)
        connect(m_grid, &QTableView::doubleClicked, this, &CatalogPage::addRequested);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int) {
                // One resized row sets every row to the grid's fixed height.
                const int height = twips::toPixels(kRowHeightTwips, m_grid);
                QHeaderView* rows = m_grid->verticalHeader();
                const QSignalBlocker quiet(rows);
                rows->setDefaultSectionSize(height);
                rows->resizeSection(section, height);
            });
}

Status CatalogPage::open(DatabasePtr db)
{
    delete m_model;
    delete m_records;
    m_selection.clear();
    m_records = new KeysetRecordSet(std::move(db), m_queryText(m_shared.OrderBy),
                                    QString::fromLatin1(info().table), this);
    const Status failed = m_records->requery();
    m_model = new RecordSetModel(m_records, this);
    m_grid->setModel(m_model);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (m_syncing || !current.isValid())
                    return;
                m_syncing = true;
                m_records->setCurrentRow(current.row());
                m_syncing = false;
                Q_EMIT gridUsed();
            });
    connect(m_records, &Records::currentRowChanged, this, [this](int row) {
        if (m_syncing)
            return;
        m_syncing = true;
        const int column = std::max(m_grid->currentIndex().column(), 0);
        m_grid->setCurrentIndex(m_model->index(row, column));
        m_syncing = false;
        Q_EMIT gridUsed();
    });
    connect(m_records, &Records::reset, this, [this] {
        m_selection.clear();
        m_syncing = true;
        if (m_records->hasCurrent())
            m_grid->setCurrentIndex(m_model->index(m_records->currentRow(), 0));
        m_syncing = false;
    });
    if (m_records->hasCurrent()) {
        m_syncing = true;
        m_grid->setCurrentIndex(m_model->index(0, 0));
        m_syncing = false;
    }
    return failed;
}

Status CatalogPage::requery()
{
    if (!m_records)
        return AppError::noCurrentRecord();
    m_syncing = true;
    const Status failed = m_records->requery(m_queryText(m_shared.OrderBy));
    m_syncing = false;
    return failed;
}

Records* CatalogPage::records() const
{
    return m_records;
}

void CatalogPage::headerClicked(int column)
{
    if (!m_records)
        return;
    window()->repaint();
    const std::optional<CatalogSort> sort = headerClickSort(m_catalog, column, m_shared.SortKey);
    const QString orderBy = sort ? sort->OrderBy : m_shared.OrderBy;
    m_syncing = true;
    const Status failed = m_records->requery(m_queryText(orderBy));
    m_syncing = false;
    if (failed) {
        // The rows and the stored order stay those of the last query that
        // ran, so one refused clause does not spoil every later query.
        if (m_catalog == Catalog::User && m_options.userSortAlert)
            m_messages.inform(QStringLiteral("Alert!"), userSortAlert(),
                              Messenger::Icon::Information);
        else
            m_messages.showError(*failed);
        applyLayout();
        return;
    }
    if (sort) {
        m_shared.OrderBy = sort->OrderBy;
        m_shared.SortKey = sort->SortKey;
    }
    applyLayout();
}

SearchOption CatalogPage::option() const
{
    return m_first->isChecked() ? SearchOption::First : SearchOption::Second;
}

void CatalogPage::find(Find kind)
{
    if (m_options.findClearsSelection)
        clearSelection();
    if (!m_records)
        return;
    const CatalogSearch search(m_catalog, option(), m_search->text());
    const Records::Predicate match = search.predicate();
    bool found = false;
    switch (kind) {
    case Find::First:
        found = m_records->findFirst(match);
        break;
    case Find::Next:
        found = m_records->findNext(match);
        break;
    case Find::Previous:
        found = m_records->findPrevious(match);
        break;
    }
    m_grid->setFocus();
    const int row = std::max(m_records->currentRow(), 0);
    m_syncing = true;
    m_grid->setCurrentIndex(m_model->index(row, searchColumn(m_catalog, option())));
    m_syncing = false;
    if (!found) {
        if (beep)
            beep();
        m_messages.inform(QString(), QStringLiteral("Not Found."), Messenger::Icon::Information);
    }
    if (kind == Find::First)
        m_findNext->setDefault(true);
}

std::vector<int> CatalogPage::rowsToAdd() const
{
    if (!m_records || !m_records->hasCurrent())
        return {};
    if (!m_selection.isEmpty())
        return m_selection.rows();
    return {m_records->currentRow()};
}

QVariantMap CatalogPage::rowFields(int row) const
{
    QVariantMap fields;
    for (const QString& field : schema::catalogObjectFields())
        fields.insert(field, m_records->value(row, field));
    return fields;
}

void CatalogPage::clearSelection()
{
    m_selection.clear();
    showSelection();
}

void CatalogPage::pressMoved(Qt::KeyboardModifiers keys, int fromRow, int fromColumn, int toRow,
                             int toColumn)
{
    if (!m_options.adds)
        return;
    m_selection.pressMoved(keys, fromRow, fromColumn, toRow, toColumn);
    showSelection();
}

void CatalogPage::showSelection()
{
    if (!m_model)
        return;
    QItemSelection rows;
    const int last = m_model->columnCount() - 1;
    for (int row : m_selection.rows())
        rows.select(m_model->index(row, 0), m_model->index(row, last));
    m_grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void CatalogPage::applyLayout()
{
    if (!m_model)
        return;
    m_model->clearLayout();
    const std::vector<editorlayout::Column>& columns =
        editorlayout::catalogGrid(info().layout, m_options.handControl);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const editorlayout::Column& c = columns[static_cast<size_t>(column)];
        if (c.caption)
            m_model->setCaption(column, *c.caption);
        if (c.alignment)
            m_model->setAlignment(column, *c.alignment);
        if (c.widthTwips)
            m_grid->setColumnWidth(column, twips::toPixels(*c.widthTwips, m_grid));
        m_grid->setColumnHidden(column, !c.visible);
    }
}

void CatalogPage::setAddAccessKey(bool on)
{
    if (m_add)
        m_add->setText(on ? QStringLiteral("&Add <--") : QStringLiteral("Add <--"));
}

void CatalogPage::selectFirstOption()
{
    m_first->setChecked(true);
    m_findFirst->setDefault(true);
}

void CatalogPage::focusSearchBox()
{
    m_search->setFocus();
    m_search->setSelection(0, 100);
}

void CatalogPage::setGridSize(QSize size)
{
    m_grid->resize(size);
}

} // namespace stelvane

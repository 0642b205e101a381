#include "editor/CatalogPage.h"

#include "core/ProgramState.h"
#include "editor/EditorLayouts.h"
#include "editor/EditorQueries.h"
#include "platform/KeysetRecordSet.h"
#include "platform/Messenger.h"
#include "platform/RecordSetModel.h"
#include "platform/Schema.h"
#include "platform/SelectOnFocus.h"
#include "platform/Twips.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColumns.h"
#include "widgets/ReadOnlyGrid.h"
#include "widgets/TabRows.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QStylePainter>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace stelvane {

namespace {

// The Add button is narrower than its caption: the caption wraps onto a
// second line, as the button's height allows, with its access key shown.
class WrappingButton : public QPushButton
{
public:
    WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        // Read by whoever measures captions, as a label's word wrap is.
        setProperty("wordWrap", true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.drawItemText(rect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                             palette(), isEnabled(), text());
    }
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
    {120, 240, 1575, 210},
    {120, 480, 1695, 210},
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
    {120, 240, 1575, 210},
    {120, 480, 1695, 210},
    {3690, 135, 855, 255},
    {3690, 405, 855, 255},
    {3690, 675, 855, 255},
    {0, 0, 0, 0},
    {135, 1800 - kPageTop, 4800, 3630},
    {90, 480, 1455, 285},
    {135, 2025 - kPageTop, 4800, 3405},
};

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

// Keeps the search frame's controls below its caption in any style. Their
// places were measured for a frame whose top line runs through the middle
// of its caption; a style that draws the caption above the line (Fusion)
// would run the line through the first row of controls. So the controls of
// each frame move down by what its caption takes beyond their places, the
// frame grows as much at its bottom, and the search frame rises where it
// would reach the controls below it. Done again when the style or the font
// changes.
class SearchFrameFit : public QObject
{
public:
    // bottomLimit: the last row of the page the search frame may take.
    SearchFrameFit(QGroupBox* frame, QGroupBox* options, int bottomLimit)
        : QObject(frame), m_frame(frame), m_options(options), m_bottomLimit(bottomLimit),
          m_framePlace(frame->geometry()), m_optionsHeight(options->height()),
          m_frameControls(designOf(*frame)), m_optionControls(designOf(*options))
    {
        frame->installEventFilter(this);
        options->installEventFilter(this);
        fit();
    }

    // A control between the frame and the grid keeps the gap that its
    // place leaves under the frame: the frame rises for it as far as it can,
    // and what the frame still takes moves the control down, and with it
    // (through pushed) the grid.
    void keepBelow(QWidget* control, std::function<void(int push)> pushed)
    {
        m_below = control;
        m_belowPlace = control->pos();
        m_belowGap = m_belowPlace.y() - (m_framePlace.top() + m_framePlace.height());
        m_pushed = std::move(pushed);
        fit();
    }

    void fit()
    {
        fitBelowCaption(*m_options, m_optionsHeight, m_optionControls);
        const int height = fitBelowCaption(*m_frame, m_framePlace.height(), m_frameControls);
        int limit = m_bottomLimit;
        if (m_below)
            limit = std::min(limit, m_belowPlace.y() - m_belowGap - 1);
        const int top = std::max(0, std::min(m_framePlace.top(), limit + 1 - height));
        m_frame->move(m_framePlace.left(), top);
        if (m_below) {
            const int push = std::max(0, top + height + m_belowGap - m_belowPlace.y());
            m_below->move(m_belowPlace + QPoint(0, push));
            m_pushed(push);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued: the frames take their new caption height in their own
        // handling of the same event.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            QMetaObject::invokeMethod(this, &SearchFrameFit::fit, Qt::QueuedConnection);
        return false;
    }

private:
    struct Designed
    {
        QWidget* widget;
        QPoint place;
    };

    static std::vector<Designed> designOf(const QGroupBox& frame)
    {
        std::vector<Designed> controls;
        for (QWidget* w : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            controls.push_back({w, w->pos()});
        return controls;
    }

    // Moves the controls below the caption and returns the frame's new
    // height, which keeps the design's room below the lowest control.
    static int fitBelowCaption(QGroupBox& frame, int designHeight,
                               const std::vector<Designed>& controls)
    {
        frame.resize(frame.width(), designHeight);
        const QRect contents = frame.contentsRect();
        int top = contents.top();
        for (const Designed& c : controls)
            top = std::min(top, c.place.y());
        const int shift = contents.top() - top;
        int end = 0;
        for (const Designed& c : controls) {
            c.widget->move(c.place + QPoint(0, shift));
            end = std::max(end, c.widget->y() + c.widget->height());
        }
        const int below = designHeight - (contents.y() + contents.height());
        const int height = std::max(designHeight, end + below);
        frame.resize(frame.width(), height);
        return height;
    }

    QGroupBox* m_frame;
    QGroupBox* m_options;
    int m_bottomLimit;
    QRect m_framePlace;
    int m_optionsHeight;
    std::vector<Designed> m_frameControls;
    std::vector<Designed> m_optionControls;
    QWidget* m_below = nullptr;
    QPoint m_belowPlace;
    int m_belowGap = 0;
    std::function<void(int push)> m_pushed;
};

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
    // The frame's controls were sized for a small dialog font.
    QFont small = frame->font();
    small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
    frame->setFont(small);
    auto* label = new QLabel(QStringLiteral("Search for:"), frame);
    place(label, at.label);
    m_search = new QLineEdit(frame);
    m_search->setObjectName(QStringLiteral("txtSearch") + word);
    selectTextOnFocus(*m_search);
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
    connect(m_search, &QLineEdit::textEdited, this, [this] { makeDefault(m_findFirst); });
    for (QRadioButton* o : {m_first, m_second})
        connect(o, &QRadioButton::clicked, this, [this] { makeDefault(m_findFirst); });

    if (m_options.adds) {
        m_add = new WrappingButton(QStringLiteral("Add <-"), this);
        m_add->setObjectName(QStringLiteral("cmdAdd") + word);
        m_add->setAutoDefault(false);
        place(m_add, at.add);
        connect(m_add, &QPushButton::clicked, this, &CatalogPage::addRequested);
    }

    auto* grid = new ReadOnlyGrid(this);
    m_grid = grid;
    m_grid->setObjectName(QStringLiteral("DB") + QString::fromLatin1(info().queryWord));
    place(m_grid, userPage ? at.userGrid : at.grid);
    // The page draws its own picked rows; the grid's own selection would
    // disagree with the order kept, and a selection range per picked row
    // makes a Shift range over a whole catalog take minutes to draw.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setPickedRows([this](int row) { return m_selection.contains(row); });
    keepRowsOneLineHigh(*m_grid);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CatalogPage::headerClicked);
    const int below = m_add ? std::min(m_grid->y(), m_add->y()) : m_grid->y();
    m_frameFit = new SearchFrameFit(frame, options, below - 2);
    connect(m_grid, &QTableView::clicked, this, &CatalogPage::gridUsed);
    connect(m_grid, &QTableView::doubleClicked, this, &CatalogPage::rowDoubleClicked);
    if (m_options.adds)
        connect(m_grid, &QTableView::doubleClicked, this, &CatalogPage::addRequested);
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
    auto* binding = new GridBinding(m_grid, m_model, this);
    // The keys of a press count for the move that press makes, and for no
    // later one.
    connect(binding, &GridBinding::mousePressed, this, [this](Qt::KeyboardModifiers keys) {
        m_pressKeys = keys;
        m_pressPending = true;
    });
    // A press that moved no cell is over with its release.
    connect(binding, &GridBinding::mouseReleased, this, [this] { m_pressPending = false; });
    connect(binding, &GridBinding::currentCellChanged, this, [this](const CellChange& change) {
        if (m_pressPending) {
            m_pressPending = false;
            pressMoved(m_pressKeys, change.previousRow, change.previousColumn, change.row,
                       change.column);
        }
        showSelection();
        if (!m_requerying)
            Q_EMIT gridUsed();
    });
    connect(m_records, &Records::reset, this, [this] { clearSelection(); });
    return failed;
}

Status CatalogPage::requery()
{
    if (!m_records)
        return AppError::noCurrentRecord();
    m_requerying = true;
    const Status failed = m_records->requery(m_queryText(m_shared.OrderBy));
    m_requerying = false;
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
    m_requerying = true;
    const Status failed = m_records->requery(m_queryText(orderBy));
    m_requerying = false;
    if (failed) {
        // The rows and the stored order stay those of the last query that
        // ran, so one refused clause does not spoil every later query.
        if (m_catalog == Catalog::User && m_options.userSortAlert)
            m_messages.inform(QStringLiteral("Alert!"), userSortAlert(), Messenger::Icon::None);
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
    Q_EMIT rowsReordered();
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
    if (m_records->hasCurrent())
        m_grid->setCurrentIndex(
            m_model->index(m_records->currentRow(), searchColumn(m_catalog, option())));
    if (!found) {
        if (beep)
            beep();
        m_messages.inform(QString(), QStringLiteral("Not Found."), Messenger::Icon::None);
    }
    if (kind == Find::First)
        makeDefault(m_findNext);
}

void CatalogPage::makeDefault(QPushButton* button)
{
    button->setDefault(true);
    Q_EMIT defaultButtonChosen(button);
}

std::vector<int> CatalogPage::rowsToAdd() const
{
    if (!m_records || !m_records->hasCurrent())
        return {};
    if (!m_selection.isEmpty())
        return m_selection.rows();
    return {m_records->currentRow()};
}

listedit::CatalogRows CatalogPage::rowFields(const std::vector<int>& rows) const
{
    listedit::CatalogRows out{schema::catalogObjectFields(), {}};
    out.rows.reserve(rows.size());
    std::vector<int> columns;
    for (const QString& field : out.fields)
        columns.push_back(m_records->fieldIndex(field));
    // One read transaction for all the rows: row by row, SQLite takes and
    // drops its lock on the file and checks its cache again for each one.
    QSqlDatabase db = m_records->database()->connection();
    const bool reading = db.transaction();
    for (int row : rows) {
        std::vector<QVariant> values;
        values.reserve(columns.size());
        for (int column : columns)
            values.push_back(m_records->value(row, column));
        out.rows.push_back(std::move(values));
    }
    if (reading && !db.commit())
        db.rollback();
    return out;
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
    m_grid->viewport()->update();
}

void CatalogPage::applyLayout()
{
    if (m_model)
        applyGridColumns(*m_grid, *m_model,
                         editorlayout::catalogGrid(info().layout, m_options.handControl));
}

void CatalogPage::setAddAccessKey(bool on)
{
    if (m_add)
        m_add->setText(on ? QStringLiteral("&Add <--") : QStringLiteral("Add <--"));
}

void CatalogPage::selectFirstOption()
{
    m_first->setChecked(true);
    makeDefault(m_findFirst);
}

void CatalogPage::focusSearchBox()
{
    m_search->setFocus();
    m_search->setSelection(0, 100);
}

QList<QWidget*> CatalogPage::keyboardOrder() const
{
    QList<QWidget*> order{m_search, m_first, m_second, m_findFirst, m_findNext, m_findPrev};
    if (m_add)
        order << m_add;
    order << m_grid;
    return order;
}

void CatalogPage::setGridSize(QSize size)
{
    m_grid->resize(size.width(), std::max(0, size.height() - m_gridPush));
}

void CatalogPage::keepUnderSearchFrame(QWidget* control)
{
    m_frameFit->keepBelow(control, [this](int push) {
        // The grid's bottom edge stays where the window puts it.
        const int grown = push - m_gridPush;
        m_gridPush = push;
        m_grid->setGeometry(m_grid->x(), m_grid->y() + grown, m_grid->width(),
                            std::max(0, m_grid->height() - grown));
    });
}

CatalogPage* addCatalogTab(TabRows& tabs, Catalog catalog, const CatalogPageOptions& options,
                           ProgramState& state, const EditorQueries& queries, Messenger& messages)
{
    auto* page = new CatalogPage(
        catalog, options, state.query(catalog),
        [&queries, catalog](const QString& orderBy) { return queries.queryText(catalog, orderBy); },
        messages, &tabs);
    tabs.addTab(page, QString::fromLatin1(page->info().caption));
    return page;
}

} // namespace stelvane

/*
 * The Alignment Stars window is built here: a picture surface filling the client area for the pair
 * lists, a sky chart over its left part with the date label and Change button, a check box and
 * three buttons. The catalog's chart stars are read once, in the constructor. redraw draws the
 * chart, which stores the candidates, and then lists pairs from those candidates. Redraws come
 * from the one-minute timer, the check box, Toggle Names, a changed date, palette changes and
 * activation. Hosted in a QMdiSubWindow, the window sets its sub-window's minimum size and takes
 * it out of maximised when the MDI area is too small.
 */
#include "AlignStars.h"

#include "PrintDialogs.h"
#include "PrintPages.h"
#include "core/ProgramState.h"
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/Messenger.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/WindowPlace.h"
#include "sky/SkyChart.h"
#include "sky/SkyComputations.h"
#include "widgets/KeyPreview.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace stelvane {

namespace {

// The two minimums are the least outer size, in twips, that the sub-window gets.
constexpr int kMinOuterWidth = 9300;
constexpr int kMinOuterHeight = 7300;
// These two are the least viewport size, in twips, at which the sub-window may stay maximised.
constexpr int kMaximisedWidth = 9180;
constexpr int kMaximisedHeight = 6825;
constexpr double kChartLeft = 30;

} // namespace

AlignStars::AlignStars(PrintContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AlignStars"));
    setWindowTitle(QStringLiteral("Alignment Stars"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The window's own surface, behind the controls: the pair lists.
    m_pairs = new PictureBox(QSizeF(9180, 6795), this);
    m_pairs->setObjectName(QStringLiteral("PairLists"));
    m_pairs->move(0, 0);

    SkyChartStyle style;
    style.sizeTwips = QSize(6400, 6400);
    style.centre = QPointF(3200, 3200);
    style.radius = 2800;
    style.compass = QStringLiteral("NEW");
    m_chart = new SkyChart(style, this);
    m_chart->setObjectName(QStringLiteral("Sky"));
    m_chart->move(twips::toPixels(kChartLeft, this), 0);

    m_date = new QLabel(QStringLiteral("UserDate"), m_chart);
    m_date->setObjectName(QStringLiteral("lblUserDate"));
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_date->setAttribute(Qt::WA_TranslucentBackground);
    // The label is widened 600 twips to the left. Its right edge stays at 2160 + 3120 = 5280
    // twips, just left of the Change button at 5400.
    twips::setGeometry(m_date, 2160 - 600, 6120, 3120 + 600, 195);
    m_chart->addLabel(m_date);

    auto* change = new QPushButton(QStringLiteral("<- Change"), m_chart);
    change->setObjectName(QStringLiteral("cmdUserDate"));
    twips::setGeometry(change, 5400, 6120, 960, 240);

    m_autoOnly = new QCheckBox(QStringLiteral("Auto Align/GPS Align Stars Only"), this);
    m_autoOnly->setObjectName(QStringLiteral("chkAutoAlignment"));
    twips::setGeometry(m_autoOnly, 120, 6480, 3375, 195);
    // The box grows to its size hint when the font needs more room, and never shrinks below the
    // twips size.
    m_autoOnly->resize(std::max(m_autoOnly->width(), m_autoOnly->sizeHint().width()),
                       std::max(m_autoOnly->height(), m_autoOnly->sizeHint().height()));

    // An entry with a null action is Close. It is connected after the loop, to closeWindow, and
    // also serves as the default button.
    const struct
    {
        const char* name;
        const char* caption;
        int left, width;
        void (AlignStars::*action)();
    } buttons[] = {
        {"cmdToggleNames", "&Toggle Names", 5040, 1300, &AlignStars::toggleNames},
        {"cmdPrint", "&Print", 7080, 975, &AlignStars::openPrintDialog},
        {"cmdClose", "Close", 8160, 975, nullptr},
    };
    QPushButton* close = nullptr;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        twips::setGeometry(button, b.left, 6435, b.width, 375);
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            close = button;
    }
    connect(close, &QPushButton::clicked, this, &AlignStars::closeWindow);
    m_close.set(close);
    connect(change, &QPushButton::clicked, this, &AlignStars::changeDate);
    connect(m_autoOnly, &QCheckBox::toggled, this, &AlignStars::redraw);
    // The tab chain starts at Close, which also gets the first focus.
    setTabOrder(close, m_chart);
    setTabOrder(m_chart, m_autoOnly);
    setTabOrder(m_autoOnly, button(QStringLiteral("cmdToggleNames")));
    setTabOrder(button(QStringLiteral("cmdToggleNames")), button(QStringLiteral("cmdPrint")));
    setTabOrder(button(QStringLiteral("cmdPrint")), change);
    close->setFocus();

    m_timer = new QTimer(this);
    // A redraw every minute.
    m_timer->setInterval(60000);
    connect(m_timer, &QTimer::timeout, this, &AlignStars::redraw);
    m_timer->start();

    auto catalog = Database::open(m_context.catalogPath, Database::Mode::Catalog);
    // A failed open passes its error on as the stars' error. Either way the error is shown,
    // m_stars stays empty and the chart draws no stars.
    auto stars = catalog ? readMapStarRows(*catalog.value(), QStringLiteral("MapStars"))
                         : Result<std::vector<MapStar>>(catalog.error());
    if (stars)
        m_stars = std::move(stars.value());
    else
        m_context.messages.showError(stars.error());

    // The same 9180 by 6795 twips as the pairs surface.
    resize(twips::toPixels(9180, this), twips::toPixels(6795, this));
    // Only the date label is filled here; the chart and the lists wait for redraw.
    m_date->setText(chartDateText(m_context.state.UserDate));
    restoreDefaultCursor();
}

// The print dialog belongs to the main window and may outlive this window:
// it prints from the catalog, not from what is shown here.
AlignStars::~AlignStars() = default;

QPushButton* AlignStars::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void AlignStars::redraw()
{
    BusyCursor busy;
    // The label follows the chart even when another window set the date.
    m_date->setText(chartDateText(m_context.state.UserDate));
    drawAlignmentChart();
    listAlignmentPairs();
}

void AlignStars::drawAlignmentChart()
{
    // With the check box ticked, only auto-alignment stars are marked and become candidates.
    const AlignmentSky sky =
        alignmentSky(m_stars, m_context.sky.frameAtUserDate(), m_autoOnly->isChecked());
    const qint32 rgb = m_context.state.Setup.ObjectColor;
    SkyDrawing drawing;
    drawing.centre = QPointF(3200, 3200);
    drawing.radius = 2800;
    drawing.horizon = palette().color(QPalette::Light);
    drawing.ringColor = palette().color(QPalette::Button);
    drawing.star = QColor(255, 255, 255);
    // ObjectColor holds red in its lowest byte, so 0x0000FF gives QColor(255, 0, 0) and 0xFF0000
    // gives blue.
    drawing.marked = QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    drawing.names = QColor(255, 255, 192);
    drawing.showNames = m_showNames;
    drawing.markedWidth = 2;
    // The chart's own horizon and labels follow the palette's Light colour, as the drawn horizon
    // does.
    m_chart->setHorizonColor(drawing.horizon);
    m_chart->setLabelColor(drawing.horizon);
    {
        // The braces end the surface once the sky is drawn, before the candidates are stored.
        DrawSurface surface = m_chart->draw();
        surface.clear(Qt::black);
        surface.setFont(QFont(QStringLiteral("Arial"), 8));
        surface.setFontSize(8.25);
        drawAlignmentSky(surface, sky, drawing);
    }
    // listAlignmentPairs reads these, so it has to run after this method. Called alone, it lists
    // the previous drawing's candidates.
    m_candidates = sky.candidates;
}

void AlignStars::listAlignmentPairs()
{
    // The Two Star list is built only while the Auto/GPS box is unticked.
    m_lists = stelvane::listAlignmentPairs(m_candidates, !m_autoOnly->isChecked());
    DrawSurface s = m_pairs->draw();
    s.clear(palette().color(QPalette::Window));
    s.setForeColor(palette().color(QPalette::WindowText));
    // The window's small sans-serif font of the lists.
    s.setFont(QFont(QStringLiteral("Arial"), 8));
    const auto heading = [&s](double x, double y, const QString& text) {
        s.setFontBold(true);
        s.moveTo({x, y});
        s.print(text, false);
        s.setFontBold(false);
    };
    // Each row sits 220 twips below the one before it, starting 220 twips below top, with the
    // separation at x 8600. Five auto rows from top 650 land at 870 to 1750; eight Two Star rows
    // from 2250 land at 2470 to 4010.
    const auto rows = [&s](const std::vector<AlignmentPair>& pairs, double top) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            s.moveTo({6500, top + 220.0 * static_cast<double>(i + 1)});
            s.print(pairs[i].text, false);
            s.currentX = 8600;
            s.print(separationText(pairs[i].separation), true);
        }
    };
    heading(6970, 200, QStringLiteral("Best Alignment Pairs"));
    heading(6500, 600, QStringLiteral("Auto/GPS Align"));
    heading(8650, 600, QStringLiteral("Sep"));
    s.newLine();
    rows(m_lists.autoShown, 650);
    if (!m_autoOnly->isChecked()) {
        heading(6500, 2200, QStringLiteral("Two Star Align"));
        heading(8650, 2200, QStringLiteral("Sep"));
        s.newLine();
        rows(m_lists.twoStarShown, 2250);
    }
    if (m_lists.polarisNote) {
        s.setFontBold(true);
        // The note goes 300 twips below wherever the last printed row left the current Y.
        s.moveTo({6500, s.currentY + 300});
        s.print(QStringLiteral("NOTE: Do NOT use Polaris in"), true);
        s.currentX = 7140;
        s.print(QStringLiteral("EQ mode."), true);
        s.setFontBold(false);
    }
}

void AlignStars::closeWindow()
{
    // Inside the main window the frame goes, and the window with it.
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void AlignStars::toggleNames()
{
    m_showNames = !m_showNames;
    redraw();
}

// askChartDate edits UserDate in place. The window redraws only when the date really changed.
void AlignStars::changeDate()
{
    const QDateTime before = m_context.state.UserDate;
    m_context.askChartDate(m_context.state.UserDate, this);
    if (m_context.state.UserDate != before)
        redraw();
}

void AlignStars::openPrintDialog()
{
    // One print dialog at a time: one left open by an alignment window
    // closed since is the one to bring back.
    if (!m_printDialog)
        m_printDialog =
            window()->findChild<AlignPrintOptions*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_printDialog) {
        m_printDialog->show();
        m_printDialog->raise();
        m_printDialog->activateWindow();
        return;
    }
    // The dialog is parented to the top-level window, not to this one, so closing this window does
    // not delete it.
    m_printDialog = new AlignPrintOptions(m_context, window());
    m_printDialog->refreshActiveChild = refreshActiveChild;
    // Centred on this window, also inside the main window, where a dialog
    // of the main window would centre on the main window.
    centreOn(*m_printDialog, *this);
    m_printDialog->show();
}

bool AlignStars::event(QEvent* event)
{
    // Alt and a letter of this window's own buttons is theirs, ahead of the
    // main window's menus and tool bar with the same letter.
    if (event->type() == QEvent::ShortcutOverride &&
        accessKeyButton(*this, *static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void AlignStars::keyPressEvent(QKeyEvent* event)
{
    if (QAbstractButton* button = accessKeyButton(*this, *event)) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return;
    }
    // Close is the default and the cancel button: Esc presses it, and so
    // does Enter unless another button has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a bare Esc counts; Esc with a modifier goes on to the base class.
        m_close.button()->click();
        return;
    }
    if (m_close.enter(*event, focusWidget()))
        return;
    QWidget::keyPressEvent(event);
}

void AlignStars::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window may be put into a QMdiSubWindow after it is constructed, so the check runs on
    // show and again on every parent change.
    watchSubWindow();
}

void AlignStars::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    // The night palette recolours the horizon, the rings and the lists.
    if (event->type() == QEvent::PaletteChange && isVisible())
        redraw();
    // Top-level only: inside a sub-window, activation is caught by the windowStateChanged handler.
    if (event->type() == QEvent::ActivationChange && !m_subWindow && isActiveWindow())
        redraw();
}

void AlignStars::watchSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Returning early for the same sub-window keeps the filter and the connection from being added
    // twice.
    if (!sub || sub == m_subWindow)
        return;
    m_subWindow = sub;
    sub->setMinimumSize(twips::toPixels(kMinOuterWidth, this),
                        twips::toPixels(kMinOuterHeight, this));
    // The sub-window opens at its minimum size.
    sub->resize(sub->minimumSize());
    if (sub->mdiArea())
        sub->mdiArea()->viewport()->installEventFilter(this);
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The window redraws only on the change to active, not on every state change.
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                    redraw();
                applySizingRule();
            });
}

bool AlignStars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        applySizingRule();
    // The filter only watches; every event goes on.
    return QWidget::eventFilter(watched, event);
}

void AlignStars::applySizingRule()
{
    if (!m_subWindow || !m_subWindow->isMaximized() || !m_subWindow->mdiArea())
        return;
    const QSize area = m_subWindow->mdiArea()->viewport()->size();
    // For example, a viewport 8000 twips wide is below 9180, so a maximised sub-window is made
    // normal.
    if (twips::fromPixels(area.width(), this) < kMaximisedWidth ||
        twips::fromPixels(area.height(), this) < kMaximisedHeight)
        QMetaObject::invokeMethod(m_subWindow, &QMdiSubWindow::showNormal, Qt::QueuedConnection);
}

} // namespace stelvane

#include "filter/FilterDialog.h"

#include "platform/BusyCursor.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/SelectOnFocus.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "widgets/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvane {

using filter::Box;
using filter::Check;

namespace {

constexpr int kDialogHeightTwips = 5430;

// The groups of a check box and the boxes it enables.
struct CheckGroup
{
    Check check;
    std::vector<Box> boxes;
};

const std::array<CheckGroup, filter::kCheckCount>& checkGroups()
{
    static const std::array<CheckGroup, filter::kCheckCount> groups = {{
        {Check::AltFilter, {Box::MinAlt}},
        {Check::Gal, {Box::GalMax, Box::GalMin}},
        {Check::GC, {Box::GCMax, Box::GCMin}},
        {Check::OC, {Box::OCMax, Box::OCMin}},
        {Check::PN, {Box::PNMax, Box::PNMin}},
        {Check::Neb, {Box::NebMax, Box::NebMin}},
    }};
    return groups;
}

// The five type rows of the magnitude frame: caption, brightest, faintest.
struct TypeRow
{
    Check check;
    const char* caption;
    Box brightest;
    Box faintest;
};

constexpr std::array<TypeRow, 5> kTypeRows = {{
    {Check::Gal, "Galaxy:", Box::GalMax, Box::GalMin},
    {Check::GC, "Globular Cluster:", Box::GCMax, Box::GCMin},
    {Check::OC, "Open Cluster:", Box::OCMax, Box::OCMin},
    {Check::PN, "Planetary Nebula:", Box::PNMax, Box::PNMin},
    {Check::Neb, "Nebula:", Box::NebMax, Box::NebMin},
}};

// The rows of the double-star and user frames: the column heads above the
// row, the row's caption and its left and right box.
struct PairRow
{
    const char* leftHeadName;
    const char* leftHead;
    const char* rightHeadName;
    const char* rightHead;
    const char* captionName;
    const char* caption;
    Box left;
    Box right;
};

constexpr std::array<PairRow, 3> kDoubleStarRows = {{
    {"Label13", "Least:", "Label14", "Greatest:", "Label7", "Separation:", Box::DSSepMin,
     Box::DSSepMax},
    {"Label18", "Brightest:", "Label17", "Faintest:", "Label8",
     "Primary's Magnitude:", Box::DSMagMax, Box::DSMagMin},
    {"Label1", "Least:", "Label3", "Greatest:", "Label4", "Mag. Difference:", Box::DSMagDifMin,
     Box::DSMagDifMax},
}};

constexpr PairRow kUserRow = {"Label20", "Brightest:", "Label19",       "Faintest:",
                              "Label9",  "Magnitude:", Box::UserMagMax, Box::UserMagMin};

QLabel* label(const char* name, const QString& text, QWidget* parent,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align);
    return l;
}

QString fileFilter()
{
    return QStringLiteral("Filter Settings Files (*.flt)");
}

FilterDialog::FilePicker filePicker(QFileDialog::AcceptMode mode)
{
    return [mode](QWidget* owner, const QString& title, const QString& folder,
                  const QString& remembered) {
        return pickFile(owner, mode, title, folder, fileFilter(), remembered);
    };
}

// The frame the dialog had at its last opening: the window manager frames
// it the same way the next time.
std::optional<QMargins>& lastDialogFrame()
{
    static std::optional<QMargins> frame;
    return frame;
}

} // namespace

FilterDialog::FilterDialog(ProgramState& state, QString iniPath, Messenger& messages,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_state(state), m_iniPath(std::move(iniPath)), m_messages(messages),
      m_pickOpen(filePicker(QFileDialog::AcceptOpen)),
      m_pickSave(filePicker(QFileDialog::AcceptSave))
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter Settings"));
    buildControls();
    setForm(filter::formOf(m_state.Filter));
    m_checks[0]->setFocus();
}

QCheckBox* FilterDialog::checkBox(Check check) const
{
    return m_checks[static_cast<size_t>(check)];
}

QLineEdit* FilterDialog::box(Box b) const
{
    return m_boxes[static_cast<size_t>(b)];
}

void FilterDialog::buildControls()
{
    for (int i = 0; i < filter::kBoxCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(filter::boxName(static_cast<Box>(i)));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(
            std::max(twips::toPixels(495, this),
                     edit->fontMetrics().horizontalAdvance(QStringLiteral("-00.00")) + 12));
        // A box selects its whole text when it gets the focus, also by a click.
        selectTextOnFocus(*edit, FocusSelection::WholeText);
        m_boxes[static_cast<size_t>(i)] = edit;
    }
    const auto makeCheck = [this](Check check, const QString& caption, QWidget* parent) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(filter::checkName(check));
        m_checks[static_cast<size_t>(check)] = c;
        connect(c, &QCheckBox::toggled, this, &FilterDialog::applyEnabling);
        return c;
    };

    // The minimum altitude with its up-down buttons.
    auto* altitudeRow = new QHBoxLayout;
    altitudeRow->addStretch();
    altitudeRow->addWidget(makeCheck(Check::AltFilter, QStringLiteral("Minimum altitude:"), this));
    altitudeRow->addWidget(box(Box::MinAlt));
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    m_altitudeUp = new QToolButton(this);
    m_altitudeUp->setObjectName(QStringLiteral("UpDown1Up"));
    m_altitudeDown = new QToolButton(this);
    m_altitudeDown->setObjectName(QStringLiteral("UpDown1Down"));
    for (auto [button, arrow, step] : {std::tuple{m_altitudeUp, Qt::UpArrow, 1},
                                       std::tuple{m_altitudeDown, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(twips::toPixels(240, this), box(Box::MinAlt)->sizeHint().height() / 2);
        connect(button, &QToolButton::clicked, this, [this, step] { stepAltitude(step); });
        upDown->addWidget(button);
    }
    altitudeRow->addLayout(upDown);
    altitudeRow->addStretch();

    auto* hint = label("Label15",
                       QStringLiteral("Remove the check mark to list all objects, even those "
                                      "below the horizon."),
                       this, Qt::AlignCenter);

    // The magnitudes of the five deep-sky types.
    auto* types =
        new QGroupBox(QStringLiteral("Magnitude of Messier, Caldwell, NGC, IC, DSO"), this);
    types->setObjectName(QStringLiteral("Frame1"));
    auto* typeGrid = new QGridLayout(types);
    typeGrid->addWidget(label("Label12", QStringLiteral("Brightest:"), types, Qt::AlignCenter), 0,
                        1);
    typeGrid->addWidget(label("Label11", QStringLiteral("Faintest:"), types, Qt::AlignCenter), 0,
                        2);
    int row = 1;
    for (const TypeRow& t : kTypeRows) {
        typeGrid->addWidget(makeCheck(t.check, QString::fromLatin1(t.caption), types), row, 0);
        typeGrid->addWidget(box(t.brightest), row, 1, Qt::AlignCenter);
        typeGrid->addWidget(box(t.faintest), row, 2, Qt::AlignCenter);
        ++row;
    }
    auto* typeHint = label("Label10",
                           QStringLiteral("Clearing the checkmark will remove that type of object "
                                          "from the filtered lists.  For example, if you are not "
                                          "interested in viewing Open Clusters, remove the check "
                                          "mark next to that object type."),
                           types);
    typeHint->setWordWrap(true);
    typeGrid->addWidget(typeHint, row, 0, 1, 3);
    typeGrid->setRowStretch(row + 1, 1);

    const auto pairFrame = [this](const char* name, const QString& title,
                                  const std::vector<PairRow>& rows) {
        auto* frame = new QGroupBox(title, this);
        frame->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(frame);
        int r = 0;
        for (const PairRow& p : rows) {
            grid->addWidget(
                label(p.leftHeadName, QString::fromLatin1(p.leftHead), frame, Qt::AlignCenter), r,
                1);
            grid->addWidget(
                label(p.rightHeadName, QString::fromLatin1(p.rightHead), frame, Qt::AlignCenter), r,
                2);
            grid->addWidget(label(p.captionName, QString::fromLatin1(p.caption), frame), r + 1, 0);
            grid->addWidget(box(p.left), r + 1, 1, Qt::AlignCenter);
            grid->addWidget(box(p.right), r + 1, 2, Qt::AlignCenter);
            r += 2;
        }
        return std::pair{frame, grid};
    };
    auto [doubles, doublesGrid] = pairFrame("Frame2", QStringLiteral("Double Stars"),
                                            {kDoubleStarRows.begin(), kDoubleStarRows.end()});
    doublesGrid->addWidget(label("Label5", QStringLiteral("(Primary - Secondary)"), doubles),
                           static_cast<int>(kDoubleStarRows.size()) * 2, 0);
    auto [user, userGrid] =
        pairFrame("Frame3", QStringLiteral("User Supplied Objects"), {kUserRow});
    Q_UNUSED(userGrid);

    // The buttons under the frames.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* save = button("cmdSave", QStringLiteral("&Save As..."));
    QPushButton* open = button("cmdOpen", QStringLiteral("&Open..."));
    QPushButton* cancelButton = button("cmdCancel", QStringLiteral("Cancel"));
    QPushButton* okButton = button("OKButton", QStringLiteral("OK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &FilterDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &FilterDialog::cancel);
    connect(open, &QPushButton::clicked, this, &FilterDialog::openFile);
    connect(save, &QPushButton::clicked, this, &FilterDialog::saveFileAs);
    auto* patience =
        label("Label2",
              QStringLiteral("Please be patient after clicking OK; on slower computers "
                             "filtering may take 2 full minutes."),
              this);
    patience->setWordWrap(true);

    auto* buttons = new QGridLayout;
    buttons->addWidget(patience, 0, 1, 1, 2);
    buttons->addWidget(save, 0, 0, Qt::AlignBottom);
    buttons->addWidget(open, 1, 0);
    buttons->addWidget(cancelButton, 1, 1);
    buttons->addWidget(okButton, 1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(doubles);
    right->addWidget(user);
    right->addStretch();
    right->addLayout(buttons);

    auto* frames = new QHBoxLayout;
    frames->addWidget(types);
    frames->addLayout(right);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(altitudeRow);
    whole->addWidget(hint);
    whole->addLayout(frames);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // The keyboard order: the altitude, each type row, the double stars and
    // the user row as they read, then OK, Cancel, Save As and Open.
    std::vector<QWidget*> order = {checkBox(Check::AltFilter), box(Box::MinAlt)};
    for (const TypeRow& t : kTypeRows)
        order.insert(order.end(), {checkBox(t.check), box(t.brightest), box(t.faintest)});
    for (const PairRow& p : kDoubleStarRows)
        order.insert(order.end(), {box(p.left), box(p.right)});
    order.insert(order.end(),
                 {box(kUserRow.left), box(kUserRow.right), okButton, cancelButton, save, open});
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

filter::FilterForm FilterDialog::form() const
{
    filter::FilterForm form;
    for (size_t i = 0; i < m_checks.size(); ++i)
        form.checks[i] = m_checks[i]->isChecked();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        form.boxes[i] = m_boxes[i]->text();
    return form;
}

void FilterDialog::setForm(const filter::FilterForm& form)
{
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(form.checks[i]);
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(form.boxes[i]);
    applyEnabling();
}

void FilterDialog::applyEnabling()
{
    // A disabled box keeps its value; OK still reads and stores it.
    for (const CheckGroup& group : checkGroups()) {
        const bool on = checkBox(group.check)->isChecked();
        for (Box b : group.boxes)
            box(b)->setEnabled(on);
    }
    const bool altitudeOn = checkBox(Check::AltFilter)->isChecked();
    m_altitudeUp->setEnabled(altitudeOn);
    m_altitudeDown->setEnabled(altitudeOn);
}

void FilterDialog::stepAltitude(int step)
{
    // From the box's number taken to a whole number as OK takes it: "21.5"
    // steps from 22, "20abc" from 20. A number beyond a double is no 0 to
    // step from: the box keeps it for OK to report.
    QLineEdit* altitude = box(Box::MinAlt);
    const std::optional<double> typed = numbers::valChecked(altitude->text());
    if (!typed)
        return;
    const double now = numbers::roundHalfEven(*typed);
    const int next = static_cast<int>(std::clamp(now + step, 0.0, 80.0));
    altitude->setText(QString::number(next));
}

void FilterDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Not mapped yet: the window manager can say what frame it will get,
    // so that the dialog shows in its place at once. A window shown before
    // may be answered with no frame at all, which is no word.
    std::optional<QMargins> frame = frameToCome(*this, std::chrono::milliseconds(100));
    if (frame && frame->isNull())
        frame.reset();
    placeAtFilterTop(frame);
    m_placed = true;
}

void FilterDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_placed = false;
}

bool FilterDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The frame may come after the dialog shows, or turn out other than
    // the one it was placed for: it is placed again for the frame it has.
    // A move by the user changes no frame and stays.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ActivationChange:
        // Not before the showing has placed it: until then the frame of an
        // earlier showing may still be on record.
        if (m_placed) {
            const std::optional<QMargins> frame = shownFrame(*this);
            if (frame && *frame != m_placedFor)
                placeAtFilterTop(frame);
        }
        break;
    default:
        break;
    }
    return handled;
}

void FilterDialog::placeAtFilterTop(std::optional<QMargins> frame)
{
    // Without word of its own frame: the one the dialog had at its last
    // opening, else the caller's title bar and sides (a dialog of fixed
    // size has no resize handle at its bottom, which the caller may have).
    if (frame) {
        lastDialogFrame() = *frame;
    } else if (lastDialogFrame()) {
        frame = lastDialogFrame();
    } else if (parentWidget()) {
        if (const std::optional<QMargins> caller = shownFrame(*parentWidget()->window()))
            frame = QMargins(caller->left(), caller->top(), caller->right(), caller->left());
    }
    m_placedFor = frame.value_or(QMargins());

    // The bottom edge of the frame goes on the caller's bottom edge,
    // whatever height the fonts give the dialog, moved up only as far as
    // the screen needs; the left edge stays where the window system put it.
    // The window itself is placed, not its frame: it lands where it is put
    // whether or not the frame has come.
    const int bottom = twips::toPixels(m_state.FilterTop + filter::kDialogOuterHeightTwips, this);
    int top = bottom - m_placedFor.bottom() - height();
    if (const QScreen* shownOn = screen()) {
        const QRect available = shownOn->availableGeometry();
        top = std::min(top, available.bottom() + 1 - m_placedFor.bottom() - height());
        top = std::max(top, available.top() + m_placedFor.top());
    }
    if (top != geometry().y())
        setGeometry(QRect(QPoint(geometry().x(), top), size()));
}

void FilterDialog::ok()
{
    const filter::FilterOk result =
        filter::applyFilterForm(form(), m_iniPath, m_state.Filter, m_state.CatalogQuery);
    switch (result.outcome) {
    case filter::FilterOk::Outcome::AltitudeRefused:
        m_messages.inform(QStringLiteral("Error"), filter::altitudeRefusal(),
                          Messenger::Icon::None);
        return;
    case filter::FilterOk::Outcome::Failed:
        m_messages.showError(result.error);
        return;
    case filter::FilterOk::Outcome::Applied:
        m_state.FilterCancelled = false;
        accept();
        return;
    }
}

void FilterDialog::cancel()
{
    m_state.FilterCancelled = true;
    QDialog::reject();
}

void FilterDialog::reject()
{
    cancel();
}

void FilterDialog::openFile()
{
    const QString path = m_pickOpen(this, QStringLiteral("Open filter settings file..."),
                                    m_state.Setup.DataFolder, m_rememberedFile);
    if (path.isEmpty())
        return;
    m_rememberedFile = path;
    const Loaded<FilterSettings> read = readFilterSettings(path);
    if (read.error) {
        m_messages.showError(*read.error);
        return;
    }
    setForm(filter::formOf(read.values));
}

void FilterDialog::saveFileAs()
{
    const QString path = m_pickSave(this, QStringLiteral("Name filter settings file..."),
                                    m_state.Setup.DataFolder, m_rememberedFile);
    if (path.isEmpty())
        return;
    m_rememberedFile = path;
    if (QFileInfo::exists(path) &&
        !m_messages.ask(QStringLiteral("Confirm"), QStringLiteral("This file\r%1\ralready exists.  "
                                                                  "Overwrite?")
                                                       .arg(path)))
        return;
    // The values are taken before the file is touched, so a value beyond
    // its type leaves an existing file as it was.
    const Result<filter::FilterReadings> readings = filter::readForm(form());
    if (!readings) {
        m_messages.showError(readings.error());
        return;
    }
    const Result<FilterSettings> settings = filter::settingsOf(readings.value());
    if (!settings) {
        m_messages.showError(settings.error());
        return;
    }
    if (const Status written = saveFilterSettings(path, settings.value()))
        m_messages.showError(*written);
}

void runFilterDialog(ProgramState& state, const QString& iniPath, Messenger& messages,
                     QWidget* parent)
{
    FilterDialog dialog(state, iniPath, messages, parent);
    dialog.exec();
}

FilterSwitch pressFilterButton(ProgramState& state, const QString& iniPath, Messenger& messages,
                               QWidget* caller, const std::function<void()>& reopen)
{
    const FilterSwitch change = switchFilter(state, [&] {
        // The caller's frame as the window manager states it: Qt's account
        // of it can be a stand-in.
        const QWidget& window = *caller->window();
        const QRect frame = window.geometry().marginsAdded(shownFrame(window).value_or(QMargins()));
        const QScreen* screen = caller->screen();
        const QRect available = screen ? screen->availableGeometry() : frame;
        state.FilterTop = filter::filterTop(
            twips::fromPixels(frame.top(), caller), twips::fromPixels(frame.height(), caller),
            twips::fromPixels(available.top(), caller),
            twips::fromPixels(available.bottom() + 1, caller), kDialogHeightTwips);
        runFilterDialog(state, iniPath, messages, caller);
    });
    if (change != FilterSwitch::Cancelled) {
        caller->repaint();
        // The filtered catalogs open under the custom busy pointer; going
        // back to the whole catalogs shows the standard hourglass.
        if (change == FilterSwitch::On)
            showCustomBusyCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
        reopen();
    }
    restoreDefaultCursor();
    return change;
}

} // namespace stelvane

#include "transfer/ExportDialogs.h"

#include "listwindow/ListWindow.h"
#include "platform/EventWait.h"
#include "platform/Messenger.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace stelvane {

using transfer::ExportKind;

namespace {

constexpr auto kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void place(QWidget* widget, int left, int top, int width, int height)
{
    twips::setGeometry(widget, left, top, width, height);
}

void fixSize(QWidget* window, int width, int height)
{
    window->setFixedSize(twips::toPixels(width, window), twips::toPixels(height, window));
}

// A locked text on the colour of the buttons. It wraps its words and, where
// the system's font is larger than the box was drawn for, grows downwards
// with its window instead of hiding the end of the text.
QLabel* lockedText(QWidget* parent, const QString& text)
{
    auto* box = new QLabel(text, parent);
    box->setObjectName(QStringLiteral("Text1"));
    box->setWordWrap(true);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box->setMargin(3);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

// Makes the text's box tall enough for its text, and the window tall
// enough for the box.
void fitText(QLabel* box)
{
    QWidget* window = box->window();
    const int needed = box->heightForWidth(box->width());
    if (needed <= box->height())
        return;
    const int grow = needed - box->height();
    box->resize(box->width(), needed);
    for (QWidget* below : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (below != box && below->y() >= box->geometry().bottom() - grow)
            below->move(below->x(), below->y() + grow);
    window->setFixedSize(window->width(), window->height() + grow);
}

// Widens the window until every one-line label shows its whole text (the
// system's font may be wider than the one the window was drawn for) and the
// window manager its whole title; the other controls keep their place in
// the middle.
void widenToLabels(QWidget* window)
{
    int grow = widthForTitle(*window) - window->width();
    const auto labels = window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels)
        if (!label->wordWrap())
            grow = std::max(grow, label->sizeHint().width() - label->width());
    if (grow <= 0)
        return;
    window->setFixedSize(window->width() + grow, window->height());
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* label = qobject_cast<QLabel*>(child);
        if (label && !label->wordWrap())
            label->resize(label->width() + grow, label->height());
        else
            child->move(child->x() + grow / 2, child->y());
    }
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QFont waitFont()
{
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

const QString kBesideTheList = QStringLiteral(
    "The file will have the same name as the Stelvane List file and will be placed in the same "
    "folder as the Stelvane List file (usually the data directory found in 'Tools, Setup').");

} // namespace

QString ExportDialog::caption(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tour:
        return QStringLiteral("Export to NexTour/hcTour");
    case ExportKind::Palm:
        return QStringLiteral("Export to Planetarium for Palm");
    case ExportKind::PocketStvl:
        return QStringLiteral("Export to PocketSTVL");
    case ExportKind::Csv:
        break;
    }
    return QStringLiteral("Export to CSV");
}

QString ExportDialog::explanation(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tour:
        return QStringLiteral("This operation creates an 'HCT' file which is compatible with "
                              "NexRemote/hcAnywhere (NexTour/hcTour).");
    case ExportKind::Palm:
        return QStringLiteral("This operation creates a TXT file which is compatible with "
                              "Planetarium for Palm.  ") +
               kBesideTheList +
               QStringLiteral("  Refer to the instuctions of this program for futher details.");
    case ExportKind::PocketStvl:
        return QStringLiteral("This operation creates a CSV file which is compatible with "
                              "PocketSTVL.  ") +
               kBesideTheList;
    case ExportKind::Csv:
        break;
    }
    return QStringLiteral("This operation creates a CSV file which is compatible with most "
                          "spreadsheet and database programs.  ") +
           kBesideTheList;
}

ExportDialog::ExportDialog(ExportKind kind, QWidget* parent)
    : QDialog(parent, kFixedDialog | Qt::WindowCloseButtonHint)
{
    static const char* const names[] = {"hcTourExport", "PalmExport", "PSTVLExport", "CSVExport"};
    setObjectName(QString::fromLatin1(names[static_cast<int>(kind)]));
    setWindowTitle(caption(kind));
    const int height = kind == ExportKind::Tour ? 1365 : kind == ExportKind::Palm ? 1980 : 1755;
    fixSize(this, 4455, height);

    QLabel* text = lockedText(this, explanation(kind));
    if (kind == ExportKind::Tour)
        place(text, 120, 240, 2895, 855);
    else
        place(text, 120, 120, 2895, height - 300);

    QPushButton* ok = button(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    place(ok, 3120, 240, 1215, 375);
    QPushButton* cancel = button(this, "CancelButton", QStringLiteral("Cancel"));
    place(cancel, 3120, 720, 1215, 375);

    // Wide enough for the window manager to show the whole title ("Export
    // to Planetarium for Palm"): the text widens, the buttons stay beside it.
    if (const int grow = widthForTitle(*this) - width(); grow > 0) {
        setFixedSize(width() + grow, this->height());
        text->resize(text->width() + grow, text->height());
        for (QPushButton* b : {ok, cancel})
            b->move(b->x() + grow, b->y());
    }
    fitText(text);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ExportWaitForm::ExportWaitForm(ExportKind kind, QWidget* parent) : QDialog(parent, kFixedDialog)
{
    setObjectName(QStringLiteral("ExportWait"));
    setWindowTitle(QStringLiteral("Exporting"));
    setModal(true);
    const bool tour = kind == ExportKind::Tour;
    if (tour)
        fixSize(this, 5895, 2130);
    else
        fixSize(this, 3735, 705);

    m_label = new QLabel(QStringLiteral("Creating file, please wait..."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(waitFont());
    m_label->setAlignment(Qt::AlignCenter);
    place(m_label, 240, 120, tour ? 5415 : 3255, 495);

    if (tour) {
        m_text = lockedText(this, QString());
        place(m_text, 120, 120, 5655, 1335);
        m_text->hide();
        m_ok = button(this, "OKButton", QStringLiteral("OK"));
        place(m_ok, 2280, 1680, 1215, 375);
        m_ok->hide();
        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    widenToLabels(this);
}

void ExportWaitForm::showPlacement(const QString& text)
{
    if (!m_text)
        return;
    setWindowTitle(QStringLiteral("Export Complete"));
    m_text->setText(text);
    m_text->show();
    fitText(m_text);
    m_ok->show();
    m_ok->setDefault(true);
    m_ok->setFocus();
    m_label->hide();
}

// No close box: only the tour report's OK button ends the form.
void ExportWaitForm::closeEvent(QCloseEvent* event)
{
    if (m_ok && m_ok->isVisible())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

ExportCompleteBox::ExportCompleteBox(bool severalFiles, QWidget* parent)
    : QDialog(parent, kFixedDialog)
{
    setObjectName(severalFiles ? QStringLiteral("ExportMultiFileComplete")
                               : QStringLiteral("ExportComplete"));
    setWindowTitle(QStringLiteral("Export Complete"));
    QPushButton* ok = button(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes the box like OK (QDialog rejects on Esc).
    if (!severalFiles) {
        fixSize(this, 2055, 900);
        auto* label = new QLabel(QStringLiteral("The file has been created."), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setAlignment(Qt::AlignCenter);
        place(label, 0, 120, 2055, 240);
        place(ok, 382, 480, 1290, 375);
        widenToLabels(this);
        return;
    }
    fixSize(this, 4725, 1545);
    const struct
    {
        const char* name;
        const char* text;
        int top;
    } lines[] = {
        {"Label1", "Multiple export files have been created, each with the same", 120},
        {"Label2", "name as the Stelvane List file but with a numeric suffix.", 310},
        {"Label3", "Import all of these files to the same category in Planetarium.", 600},
    };
    for (const auto& line : lines) {
        auto* label = new QLabel(QString::fromLatin1(line.text), this);
        label->setObjectName(QString::fromLatin1(line.name));
        place(label, 30, line.top, 4620, 240);
    }
    place(ok, 3360, 1080, 1290, 375);
    widenToLabels(this);
}

void runExport(ExportKind kind, ListWindow& list, Messenger& messages, QWidget* parent,
               const ExportWriter& write)
{
    // The list window may close while the dialogs are open: its file is
    // read now, and the window itself only repainted while it is there.
    const QString listPath = list.txtDataSource();
    const HeldListWindow held(list);
    ExportDialog dialog(kind, parent);
    centreOverOwner(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog is gone; let the windows beneath repaint before the work.
    letWindowsRepaint(250);

    ExportWaitForm wait(kind, parent);
    centreOverOwner(wait);
    wait.show();
    if (ListWindow* shown = held.get())
        shown->refresh();
    paintOnScreen(&wait);
    auto result = write(kind, listPath);
    if (!result) {
        wait.hide();
        messages.showError(result.error());
        return;
    }
    if (result->emptyList) {
        wait.hide();
        messages.inform(QStringLiteral("Stelvane"), transfer::emptyListText(),
                        Messenger::Icon::Information);
        return;
    }
    if (kind == ExportKind::Tour) {
        wait.showPlacement(transfer::tourPlacement(listPath, result->leftOut));
        // The form is modal and on the screen already: it waits for its OK
        // as it stands. Hidden and shown again at once, it can come back
        // without the program taking it for the active window, and then
        // its access keys do nothing.
        wait.exec();
        return;
    }
    wait.hide();
    ExportCompleteBox box(result->files.size() > 1, parent);
    centreOverOwner(box);
    box.exec();
}

} // namespace stelvane

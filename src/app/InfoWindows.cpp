/*
 * Builds the three Help-menu windows: an About box with a drawn picture beside a column of centred
 * labels, a support box of up to four lines, and a resizable window showing the text of an RTF
 * file. Both small dialogs take their wording from makerInfo, so it is kept in one place. Each
 * show function builds its window on the stack, places it, and runs it with exec, so the call
 * returns only after the window closes.
 */
#include "app/InfoWindows.h"

#include "platform/Messenger.h"
#include "platform/RtfText.h"
#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

namespace stelvane {

namespace {

// A fixed-size dialog with only a title and a close button. About and the support box use it; the
// license window has its own flags so it can be resized.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The About picture: a strip of night sky with a few stars, drawn rather
// than shipped.
QPixmap skyPicture()
{
    QPixmap picture(96, 194);
    picture.fill(QColor(8, 12, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient dusk(0, 0, 0, picture.height());
    dusk.setColorAt(0, QColor(4, 6, 24));
    dusk.setColorAt(1, QColor(30, 40, 90));
    // The gradient covers the whole picture, painting over the plain fill.
    painter.fillRect(picture.rect(), dusk);
    // A fixed seed: the same sky on every opening.
    QRandomGenerator stars(1610);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        // Stars are kept out of the bottom 30 pixels, where the hill goes: with a height of 194, y
        // falls in 0 to 163. Radii run from 0.4 to 1.6 and alpha from 120 to 254.
        const double x = stars.bounded(picture.width());
        const double y = stars.bounded(picture.height() - 30);
        const double r = 0.4 + stars.bounded(1.2);
        painter.setBrush(QColor(255, 255, 255, 120 + stars.bounded(135)));
        painter.drawEllipse(QPointF(x, y), r, r);
    }
    // A hill and a small telescope against it.
    painter.setBrush(QColor(5, 5, 10));
    // Centred 40 pixels below the bottom edge with a vertical radius of 60, the ellipse's top is
    // at 174, so only a 20-pixel hump shows.
    painter.drawEllipse(QPointF(48, picture.height() + 40), 90, 60);
    painter.setPen(QPen(QColor(5, 5, 10), 5, Qt::SolidLine, Qt::RoundCap));
    // The thick round-capped line is the tube; the two thin lines from (52, 148) are the legs.
    painter.drawLine(QPointF(40, 160), QPointF(70, 128));
    painter.setPen(QPen(QColor(5, 5, 10), 2));
    painter.drawLine(QPointF(52, 148), QPointF(44, 176));
    painter.drawLine(QPointF(52, 148), QPointF(60, 176));
    return picture;
}

// Each label is word-wrapped, centred and selectable with the mouse, and named so it can be found
// by its object name.
QLabel* centred(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// As the default button, OK is pressed by Enter and accepts the dialog; Esc rejects it through
// QDialog.
QPushButton* okButton(QDialog* dialog, const char* name)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QString::fromLatin1(name));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

} // namespace

MakerInfo makerInfo()
{
    MakerInfo info;
    // The version text comes from the STELVANE_VERSION macro, fixed when compiled.
    info.version = QStringLiteral("Version %1").arg(QStringLiteral(STELVANE_VERSION));
    info.notice = QStringLiteral("Copyright \u00A9 2026 the Stelvane developers. Free software "
                                 "under the GNU General Public License, version 2 or later.");
    info.contact = QStringLiteral("Questions and problem reports: Help > Technical Support");
    info.web = QStringLiteral("The licence and the source: Help > Software License");
    info.support = {
        QStringLiteral("Stelvane %1").arg(QStringLiteral(STELVANE_VERSION)),
        QStringLiteral("Most answers are in Help > Help Topics (F1)."),
        QStringLiteral("To report a problem, write to whoever gave you this copy,"),
        QStringLiteral("with the version above, your telescope type and the link you use."),
    };
    return info;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, kFixedDialog)
{
    setWindowTitle(QStringLiteral("About Stelvane"));
    const MakerInfo info = makerInfo();

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(skyPicture());
    // Fixing the label to the pixmap's size keeps the layout from stretching or squeezing the
    // picture.
    picture->setFixedSize(picture->pixmap().size());

    QLabel* title = centred(QStringLiteral("Stelvane"), this, "lblTitle");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);

    auto* column = new QVBoxLayout;
    column->addWidget(title);
    column->addWidget(centred(info.version, this, "lblVersion"));
    column->addWidget(centred(info.notice, this, "lblDescription"));
    column->addWidget(centred(info.contact, this, "Label1"));
    column->addWidget(centred(info.web, this, "Label3"));
    column->addStretch(1);
    column->addWidget(okButton(this, "cmdOK"), 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(column, 1);
    // Width is fixed at 420; height is the layout's preferred height, but never less than 220.
    setFixedSize(420, qMax(sizeHint().height(), 220));
}

TechSupportDialog::TechSupportDialog(QWidget* parent) : QDialog(parent, kFixedDialog)
{
    setWindowTitle(QStringLiteral("Contact Technical Support"));
    auto* layout = new QVBoxLayout(this);
    const char* names[] = {"Label1", "Label2", "Label3", "Label4"};
    const QStringList lines = makerInfo().support;
    // Only four label names exist, so at most four lines are shown: extra lines are dropped, and
    // fewer lines give fewer labels.
    for (qsizetype i = 0; i < lines.size() && i < 4; ++i)
        layout->addWidget(centred(lines[i], this, names[i]));
    layout->addWidget(okButton(this, "OKButton"), 0, Qt::AlignHCenter);
    // Width is at least 300 and height is whatever the lines need.
    setFixedSize(qMax(sizeHint().width(), 300), sizeHint().height());
}

LicenseWindow::LicenseWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Software License"));
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    // Shown, never saved: read-only keeps the user from thinking otherwise.
    m_text->setReadOnly(true);
    // With click focus only, Tab never moves into the text box; it takes focus only when clicked.
    m_text->setFocusPolicy(Qt::ClickFocus);
    // Tab stops are three widths of 'M' in the box's own font.
    m_text->setTabStopDistance(3 * m_text->fontMetrics().horizontalAdvance(QLatin1Char('M')));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 1, 1);
    layout->addWidget(m_text);
    resize(533, 365);
}

void LicenseWindow::load(const QString& rtfPath, Messenger& messages)
{
    const Result<QString> text = rtf::readFile(rtfPath);
    if (!text) {
        messages.showError(text.error());
        // The old text is cleared on failure, so a reused window shows nothing instead of an
        // earlier file.
        m_text->clear();
        return;
    }
    m_text->setPlainText(text.value());
}

void showAboutDialog(QWidget* parent)
{
    AboutDialog dialog(parent);
    // Placed before exec, so the dialog first appears already over its owner.
    centreOverOwner(dialog);
    dialog.exec();
}

void showTechSupportDialog(QWidget* parent)
{
    TechSupportDialog dialog(parent);
    centreOverOwner(dialog);
    dialog.exec();
}

void showLicenseWindow(const QString& rtfPath, Messenger& messages, QWidget* parent)
{
    LicenseWindow window(parent);
    window.load(rtfPath, messages);
    // The license window is centred on a screen, with the parent passed in, instead of over its
    // owner like the two dialogs.
    centreOnScreen(window, parent);
    // Runs modally like the dialogs, even though its flags make it a separate resizable window.
    window.exec();
}

} // namespace stelvane

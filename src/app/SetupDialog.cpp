/*
 * A set-up dialog over the generated form. fill copies a SetupSettings into the boxes. The check
 * boxes, hemisphere buttons and colour button write into m_settings at once and emit
 * settingsChanged. ok gathers every box into a SetupForm for setup::acceptForm, which returns
 * either new settings or a rejection; accepted settings are written to the ini file before apply
 * emits them. runSetupDialog ties settingsChanged to the caller's settings, so each change reaches
 * them while the dialog is still open.
 */
#include "app/SetupDialog.h"

#include "app/SelectDir.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/SelectOnFocus.h"
#include "platform/SerialLink.h"
#include "platform/WindowPlace.h"
#include "sky/SkyChart.h"
#include "ui_SetupDialog.h"
#include "widgets/NightPalette.h"

#include <QCompleter>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSerialPortInfo>

namespace stelvane {

namespace {

// The range of the port arrow buttons, the same 1 to 1000 that acceptForm allows.
constexpr int kMinPort = 1;
constexpr int kMaxPort = 1000;

} // namespace

qint32 objectColorFrom(const QColor& color)
{
    // Red (10,20,30) is stored as 10 + 5120 + 1966080 = 1971210.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

SetupDialog::SetupDialog(const SetupSettings& settings, QString iniPath, Messenger& messages,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::SetupDialog>()), m_settings(settings),
      m_iniPath(std::move(iniPath)), m_messages(messages)
{
    m_ui->setupUi(this);
    // Items are added in kScopeTypes order, so a combo index is an index into that table, as
    // scopeTypeIndex and scopeTypeCode expect.
    for (const setup::ScopeTypeEntry& entry : setup::kScopeTypes)
        m_ui->cmbScopeType->addItem(QString::fromLatin1(entry.caption));

    m_pickColor = pickColour;
    // The folder picker passes on this dialog's Messenger, so that a folder that cannot be opened
    // is reported the usual way.
    m_pickFolder = [this](const QString& start, QWidget* owner) {
        return pickFolder(start, m_messages, owner);
    };

    // The serial devices present now, offered as the user types a path.
    QStringList devices;
    // The device list is read once, here; a device plugged in later is not offered until Setup is
    // opened again.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        devices << port.systemLocation();
    devices.sort();
    auto* completer = new QCompleter(devices, m_ui->txtCommPort);
    m_ui->txtCommPort->setCompleter(completer);

    // Each text box selects its text when it gets the focus.
    for (QLineEdit* box :
         {m_ui->txtCommPort, m_ui->txtDataDir, m_ui->txtLatDeg, m_ui->txtLatMin, m_ui->txtLongDeg,
          m_ui->txtLongMin, m_ui->txtMaxAlt, m_ui->txtMinAlt, m_ui->txtMyTimeZone})
        selectTextOnFocus(*box);

    connect(m_ui->optCommPort, &QRadioButton::clicked, this, [this] { useSerialPort(true); });
    connect(m_ui->optHCD, &QRadioButton::clicked, this, [this] { useSerialPort(false); });
    connect(m_ui->UpDown1Up, &QToolButton::clicked, this, [this] { stepPort(1); });
    connect(m_ui->UpDown1Down, &QToolButton::clicked, this, [this] { stepPort(-1); });
    connect(m_ui->chkUseWindowsTimeZone, &QCheckBox::clicked, this,
            &SetupDialog::setUseSystemTimeZone);
    connect(m_ui->chkUseAltLimit, &QCheckBox::clicked, this, &SetupDialog::setUseAltLimit);
    connect(m_ui->cmdEastWest, &QPushButton::clicked, this, &SetupDialog::toggleEastWest);
    connect(m_ui->cmdNorthSouth, &QPushButton::clicked, this, &SetupDialog::toggleNorthSouth);
    connect(m_ui->cmdColor, &QPushButton::clicked, this, &SetupDialog::changeColor);
    connect(m_ui->cmmdBrowse, &QPushButton::clicked, this, &SetupDialog::browse);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &SetupDialog::ok);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &SetupDialog::cancel);

    // fill sets boxes with setChecked and setText, which do not emit clicked, so filling runs no
    // handler and announces no change. The fixed size is taken after fill, so the filled texts
    // count toward it.
    fill();
    setFixedSize(sizeHint());
}

SetupDialog::~SetupDialog() = default;

void SetupDialog::fill()
{
    const SetupSettings& s = m_settings;
    // Only a serial route shows its port. Any other CommPort leaves the box empty and checks the
    // HCD option instead.
    if (commRouteOf(s.CommPort) == CommRoute::Serial) {
        m_ui->txtCommPort->setText(s.CommPort);
        m_ui->optCommPort->setChecked(true);
        useSerialPort(true);
    } else {
        m_ui->txtCommPort->clear();
        m_ui->optHCD->setChecked(true);
        useSerialPort(false);
    }
    m_ui->cmbScopeType->setCurrentIndex(setup::scopeTypeIndex(s.ScopeType));
    // Any value other than "E" shows as West, matching how toggleEastWest reads it.
    m_ui->cmdEastWest->setText(s.EastWest == QLatin1String("E") ? QStringLiteral("East")
                                                                : QStringLiteral("West"));
    m_ui->cmdNorthSouth->setText(s.NorthSouth == QLatin1String("N") ? QStringLiteral("North")
                                                                    : QStringLiteral("South"));
    m_ui->txtLongDeg->setText(setup::wholeNumberText(s.LongDeg));
    m_ui->txtLongMin->setText(setup::wholeNumberText(s.LongMin));
    m_ui->txtLatDeg->setText(setup::wholeNumberText(s.LatDeg));
    m_ui->txtLatMin->setText(setup::wholeNumberText(s.LatMin));

    m_ui->chkUseWindowsTimeZone->setChecked(s.UseWindowsTimeZone);
    m_ui->lblMyTimeZone->setEnabled(!s.UseWindowsTimeZone);
    m_ui->txtMyTimeZone->setEnabled(!s.UseWindowsTimeZone);
    if (s.UseWindowsTimeZone)
        m_ui->txtMyTimeZone->clear();
    else
        m_ui->txtMyTimeZone->setText(setup::offsetText(s.MyTimeZone));

    m_ui->txtMinAlt->setText(setup::wholeNumberText(s.MinAltLimit));
    m_ui->txtMaxAlt->setText(setup::wholeNumberText(s.MaxAltLimit));
    m_ui->chkUseAltLimit->setChecked(s.UseAltLimit);
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->lblMinAlt), static_cast<QWidget*>(m_ui->txtMinAlt),
          static_cast<QWidget*>(m_ui->lblMaxAlt), static_cast<QWidget*>(m_ui->txtMaxAlt)})
        w->setEnabled(s.UseAltLimit);

    m_ui->txtDataDir->setText(s.DataFolder);
    showColor();
}

void SetupDialog::useSerialPort(bool on)
{
    m_ui->txtCommPort->setEnabled(on);
    m_ui->UpDown1->setEnabled(on);
    // Turning the port option on over a text that commRouteOf does not take as serial puts in port
    // 1, so the box is never enabled empty.
    if (on && commRouteOf(m_ui->txtCommPort->text()) != CommRoute::Serial)
        m_ui->txtCommPort->setText(QStringLiteral("1"));
}

void SetupDialog::stepPort(int step)
{
    // A device path or a text that is no number starts again at port 1.
    const QString text = m_ui->txtCommPort->text().trimmed();
    bool isNumber = false;
    const int port = text.toInt(&isNumber);
    // "999" plus 1 gives 1000, "1000" plus 1 stays 1000, "1" minus 1 stays 1, and "/dev/ttyUSB0"
    // gives 1.
    const int next = isNumber ? std::clamp(port + step, kMinPort, kMaxPort) : kMinPort;
    m_ui->txtCommPort->setText(QString::number(next));
}

void SetupDialog::setUseSystemTimeZone(bool on)
{
    // Takes effect at once and is announced, so it stays even if the dialog is cancelled.
    m_settings.UseWindowsTimeZone = on;
    m_ui->lblMyTimeZone->setEnabled(!on);
    m_ui->txtMyTimeZone->setEnabled(!on);
    emit settingsChanged(m_settings);
}

void SetupDialog::setUseAltLimit(bool on)
{
    m_settings.UseAltLimit = on;
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->lblMinAlt), static_cast<QWidget*>(m_ui->txtMinAlt),
          static_cast<QWidget*>(m_ui->lblMaxAlt), static_cast<QWidget*>(m_ui->txtMaxAlt)})
        w->setEnabled(on);
    emit settingsChanged(m_settings);
}

void SetupDialog::toggleEastWest()
{
    // Any value other than "E", empty included, flips to "E"; "E" flips to "W". The same holds for
    // "N" in toggleNorthSouth.
    const bool east = m_settings.EastWest != QLatin1String("E");
    m_settings.EastWest = east ? QStringLiteral("E") : QStringLiteral("W");
    m_ui->cmdEastWest->setText(east ? QStringLiteral("East") : QStringLiteral("West"));
    emit settingsChanged(m_settings);
}

void SetupDialog::toggleNorthSouth()
{
    const bool north = m_settings.NorthSouth != QLatin1String("N");
    m_settings.NorthSouth = north ? QStringLiteral("N") : QStringLiteral("S");
    m_ui->cmdNorthSouth->setText(north ? QStringLiteral("North") : QStringLiteral("South"));
    emit settingsChanged(m_settings);
}

void SetupDialog::changeColor()
{
    // Cancelling the colour dialog changes nothing and says nothing.
    const std::optional<QColor> chosen =
        m_pickColor(colorFromSetting(m_settings.ObjectColor), this);
    // A colour that is not valid is ignored, just as a cancelled dialog is.
    if (!chosen || !chosen->isValid())
        return;
    m_settings.ObjectColor = objectColorFrom(*chosen);
    showColor();
    emit settingsChanged(m_settings);
}

void SetupDialog::showColor()
{
    QPalette palette = m_ui->shpObjectColor->palette();
    palette.setColor(QPalette::Window, colorFromSetting(m_settings.ObjectColor));
    m_ui->shpObjectColor->setPalette(palette);
}

void SetupDialog::browse()
{
    // The picker starts at the stored folder, not at the box text. Only the box changes here;
    // m_settings.DataFolder changes on an accepted OK.
    if (const std::optional<QString> folder = m_pickFolder(m_settings.DataFolder, this))
        m_ui->txtDataDir->setText(*folder);
}

setup::SetupForm SetupDialog::currentForm() const
{
    setup::SetupForm form;
    form.scopeIndex = m_ui->cmbScopeType->currentIndex();
    form.useSerialPort = m_ui->optCommPort->isChecked();
    form.portText = m_ui->txtCommPort->text();
    form.useSystemTimeZone = m_ui->chkUseWindowsTimeZone->isChecked();
    form.myTimeZone = m_ui->txtMyTimeZone->text();
    form.longDeg = m_ui->txtLongDeg->text();
    form.longMin = m_ui->txtLongMin->text();
    form.latDeg = m_ui->txtLatDeg->text();
    form.latMin = m_ui->txtLatMin->text();
    form.useAltLimit = m_ui->chkUseAltLimit->isChecked();
    form.minAlt = m_ui->txtMinAlt->text();
    form.maxAlt = m_ui->txtMaxAlt->text();
    form.dataFolder = m_ui->txtDataDir->text();
    return form;
}

void SetupDialog::ok()
{
    // acceptForm works on a copy of m_settings, so a rejection leaves everything as it was. A
    // rejection carrying an error is shown as that error, any other as a titled warning.
    const auto outcome = setup::acceptForm(currentForm(), m_settings);
    if (const auto* rejected = std::get_if<setup::Rejection>(&outcome)) {
        if (rejected->error)
            m_messages.showError(*rejected->error);
        else
            m_messages.inform(rejected->title, rejected->text, Messenger::Icon::Warning);
        return;
    }
    const SetupSettings& next = std::get<SetupSettings>(outcome);
    // Written before it takes effect, so that a file that cannot be written
    // leaves the settings as they were, with the dialog open.
    if (const Status failed = saveSetupSettings(m_iniPath, next)) {
        m_messages.showError(*failed);
        if (m_folderWritable)
            return;
    }
    // The box then shows the stored form of the folder, absolute with a trailing slash.
    m_ui->txtDataDir->setText(next.DataFolder);
    apply(next);
    accept();
}

void SetupDialog::cancel()
{
    // A first start that is cancelled still leaves a settings file, so the
    // choices made here are not lost; it keeps FirstRun, so Setup opens
    // again at the next start.
    if (!QFileInfo::exists(m_iniPath)) {
        // m_settings here already holds the check box, hemisphere and colour changes. acceptForm
        // is not called, so FirstRun keeps its value.
        if (const Status failed = saveSetupSettings(m_iniPath, m_settings)) {
            m_messages.showError(*failed);
            if (m_folderWritable)
                return;
        }
    }
    QDialog::reject();
}

void SetupDialog::apply(const SetupSettings& settings)
{
    m_settings = settings;
    emit settingsChanged(m_settings);
}

void SetupDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button; the title bar's close box (reject) is not.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Sending Esc through the button runs cancel and its first-start write, which QDialog's
        // own Esc handling would skip by calling reject directly.
        m_ui->CancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool runSetupDialog(SetupSettings& settings, const QString& iniPath, bool folderWritable,
                    Messenger& messages, QWidget* parent, const std::function<void()>& changed)
{
    SetupDialog dialog(settings, iniPath, messages, parent);
    dialog.setSettingsFolderWritable(folderWritable);
    centreOverOwner(dialog);
    QObject::connect(&dialog, &SetupDialog::settingsChanged, &dialog,
                     [&settings, &changed](const SetupSettings& now) {
                         settings = now;
                         if (changed)
                             changed();
                     });
    // Only ok calls accept, after the new settings have been applied.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace stelvane

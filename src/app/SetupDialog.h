#pragma once

#include "app/SetupValues.h"
#include "core/Settings.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class SetupDialog;
}

namespace stelvane {

class Messenger;

// Marker colours are kept as red + 256 green + 65536 blue (read back with
// colorFromSetting).
qint32 objectColorFrom(const QColor& color);

// The set-up dialog. It edits a copy of the settings and announces every
// change that takes effect: the check boxes, hemisphere buttons and colour
// at once (they stay even after Cancel), everything else on an OK that has
// checked every box and written Stelvane.ini.
class SetupDialog : public QDialog
{
    Q_OBJECT

public:
    using ColorPicker = std::function<std::optional<QColor>(const QColor& initial, QWidget*)>;
    using FolderPicker = std::function<std::optional<QString>(const QString& start, QWidget*)>;

    SetupDialog(const SetupSettings& settings, QString iniPath, Messenger& messages,
                QWidget* parent = nullptr);
    ~SetupDialog() override;

    // The settings in effect: the starting values with the changes made so
    // far (all of them after OK).
    const SetupSettings& settings() const { return m_settings; }

    // Whether the folder of Stelvane.ini can be written (true unless told).
    // A write that fails there keeps the dialog open, so the user can put
    // it right; where nothing can be written the failure is reported and
    // OK's settings hold for this run, so that the program stays usable.
    void setSettingsFolderWritable(bool writable) { m_folderWritable = writable; }

    // The colour dialog and the folder picker; tests put their own.
    void setColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }

    Ui::SetupDialog& form() { return *m_ui; }

signals:
    void settingsChanged(const stelvane::SetupSettings& settings);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void useSerialPort(bool on);
    void stepPort(int step);
    void setUseSystemTimeZone(bool on);
    void setUseAltLimit(bool on);
    void toggleEastWest();
    void toggleNorthSouth();
    void changeColor();
    void browse();
    void showColor();
    void ok();
    void cancel();
    setup::SetupForm currentForm() const;
    void apply(const SetupSettings& settings);

    std::unique_ptr<Ui::SetupDialog> m_ui;
    SetupSettings m_settings;
    QString m_iniPath;
    Messenger& m_messages;
    bool m_folderWritable = true;
    ColorPicker m_pickColor;
    FolderPicker m_pickFolder;
};

// Shows Setup modally over parent and keeps settings up to date with every
// change it makes, calling changed after each. True when it was closed with
// OK. folderWritable: whether the folder of iniPath can be written.
bool runSetupDialog(SetupSettings& settings, const QString& iniPath, bool folderWritable,
                    Messenger& messages, QWidget* parent,
                    const std::function<void()>& changed = {});

} // namespace stelvane

#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace stelvane {

class Messenger;

// The folder picker of the Setup dialog. The chosen folder is the one the
// user opened with a double click, not one that is only highlighted; the
// drive list offers the mounted file systems.
class SelectDir : public QDialog
{
    Q_OBJECT

public:
    SelectDir(const QString& startFolder, Messenger& messages, QWidget* parent = nullptr);

    // The open folder: the root as "/", any other folder without a
    // trailing "/".
    QString folder() const;
    // Opens a folder in the list, as a double click does. A folder that
    // cannot be read is reported and the list keeps what it showed.
    bool openFolder(const QString& path);

    QListWidget* folderList() const { return m_dir1; }
    QComboBox* driveList() const { return m_drive1; }

private:
    class PathLabel;

    void fillDrives();
    void showDriveOf(const QString& path);

    Messenger& m_messages;
    QString m_current;
    QListWidget* m_dir1;
    QComboBox* m_drive1;
    PathLabel* m_path;
};

// Shows the picker modally, opened on startFolder; the folder chosen with
// OK, or nothing on Cancel.
std::optional<QString> pickFolder(const QString& startFolder, Messenger& messages, QWidget* parent);

} // namespace stelvane

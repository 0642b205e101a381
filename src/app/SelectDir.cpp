/*
 * A modal folder picker: a list of the open folder's subfolders sits beside a combo of mounted
 * volumes, with the open folder's path shown above. openFolder is the single place where the list,
 * the path label, m_current and the drive selection change, and it checks the folder before
 * touching any of them. Double clicks and drive choices pass the path stored in the item's or
 * entry's data to openFolder. OK returns m_current, the folder opened last, not the highlighted
 * row. pickFolder builds the dialog, places it, runs it and reads the result.
 */
#include "app/SelectDir.h"

#include "platform/Messenger.h"
#include "platform/WindowPlace.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace stelvane {

namespace {

// Absolute and cleaned, so relative paths and "." or ".." segments collapse: "/home/a/b/.."
// becomes "/home/a", and the root stays "/".
QString cleanFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// The open folder above the list, shortened in the middle to the width the
// window gives it: a long path must not widen the fixed-size window until
// its buttons leave the screen.
class SelectDir::PathLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void setPath(const QString& path)
    {
        m_path = path;
        showElided();
    }
    // A width hint of zero keeps the layout from growing the dialog to fit the text; the height
    // follows the label's usual hint.
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Each resize shortens the text again from the full path kept in m_path, since the shown text
    // may already be cut, so widening the window brings more of the path back.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        showElided();
    }

private:
    void showElided()
    {
        setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, contentsRect().width()));
    }

    QString m_path;
};

SelectDir::SelectDir(const QString& startFolder, Messenger& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_messages(messages), m_dir1(new QListWidget(this)), m_drive1(new QComboBox(this)),
      m_path(new PathLabel(this))
{
    setWindowTitle(QStringLiteral("Select Directory"));
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_path->setObjectName(QStringLiteral("lblPath"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    auto* label =
        new QLabel(QStringLiteral("Double-click the desired folder, then click OK."), shape);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* shapeLayout = new QVBoxLayout(shape);
    shapeLayout->addWidget(label);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Without auto-default, Cancel does not become the default button when it has the focus, so
    // Enter still means OK.
    cancel->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(m_path);
    left->addWidget(m_dir1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(ok);
    right->addWidget(cancel);
    right->addWidget(shape);
    right->addStretch(1);
    right->addWidget(m_drive1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    resize(480, 300);

    // The drives must be listed before the first openFolder, because openFolder calls showDriveOf,
    // which searches the combo's entries.
    fillDrives();
    // A folder that no longer exists is reported; the list then starts at
    // the home folder so that the user can pick another.
    if (!openFolder(startFolder))
        openFolder(QDir::homePath());

    // Only a double click opens: Enter belongs to OK, which takes the folder
    // that is open, not the highlighted one.
    connect(m_dir1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFolder(item->data(Qt::UserRole).toString()); });
    connect(m_drive1, &QComboBox::activated, this, [this](int index) {
        // When the chosen drive cannot be opened, the combo already shows that choice; showDriveOf
        // sets it back to the drive of the folder still open.
        if (!openFolder(m_drive1->itemData(index).toString()))
            showDriveOf(m_current);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString SelectDir::folder() const
{
    return m_current;
}

bool SelectDir::openFolder(const QString& path)
{
    const QString folder = cleanFolder(path);
    const QFileInfo info(folder);
    QDir dir(folder);
    // All checks run before any state changes: the folder must be readable to be listed and
    // executable to be entered, and an empty path is refused outright.
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable()) {
        m_messages.showError(
            AppError::make(AppError::PathNotFound, QStringLiteral("Path not found")));
        return false;
    }
    // Subfolders only, without "." and "..", sorted by name ignoring case; they are read before
    // the list is cleared.
    const QStringList children =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    m_current = folder;
    m_path->setPath(QDir::toNativeSeparators(folder));
    m_dir1->clear();
    // The ".." row is left out at the root. Its data is the cleaned parent, so opening it climbs
    // one level: "/home/a" gives "/home".
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), m_dir1);
        up->setData(Qt::UserRole, cleanFolder(dir.filePath(QStringLiteral(".."))));
    }
    for (const QString& name : children) {
        auto* item = new QListWidgetItem(name, m_dir1);
        // The full path travels in UserRole, and the double-click handler opens that path, not the
        // displayed name.
        item->setData(Qt::UserRole, dir.filePath(name));
    }
    showDriveOf(folder);
    return true;
}

void SelectDir::fillDrives()
{
    m_drive1->clear();
    QStringList roots;
    // Only valid, ready volumes are offered; a root path reported twice appears once, and sorting
    // puts "/" first.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    roots.removeDuplicates();
    roots.sort();
    for (const QString& root : roots)
        m_drive1->addItem(root, root);
}

void SelectDir::showDriveOf(const QString& path)
{
    // The file system holding the folder: the longest mount point above it.
    int best = -1;
    qsizetype bestLength = -1;
    // For the path "/home/ann" with roots "/" and "/home", both match and "/home" wins on length.
    // The added "/" keeps "/home" from matching "/homework". If nothing matches, best stays -1 and
    // the combo shows no entry.
    for (int i = 0; i < m_drive1->count(); ++i) {
        const QString root = m_drive1->itemData(i).toString();
        const bool above =
            root == QLatin1String("/") || path == root || path.startsWith(root + QLatin1Char('/'));
        if (above && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // Blocked so that this selection made by code does not reach listeners of the combo's change
    // signals.
    const QSignalBlocker quiet(m_drive1);
    m_drive1->setCurrentIndex(best);
}

std::optional<QString> pickFolder(const QString& startFolder, Messenger& messages, QWidget* parent)
{
    SelectDir dialog(startFolder, messages, parent);
    // On the screen, wherever the window that opened it stands.
    centreOnScreen(dialog, parent);
    // Cancel, Esc and the close box all give nothing; folder() is read while the dialog still
    // exists.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.folder();
}

} // namespace stelvane

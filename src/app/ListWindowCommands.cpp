// The commands that open list windows: New, Open, the recent lists, and the
// frame each list window gets in the main window's area.
#include "app/StelvaneMain.h"
#include "core/OpenLists.h"
#include "listwindow/ListWindow.h"
#include "platform/BusyCursor.h"
#include "platform/FileReplace.h"
#include "platform/Messenger.h"
#include "platform/Twips.h"
#include "widgets/MdiChildSizing.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace stelvane {

namespace {

// A list window's frame in the main window; it tells when the list closes.
class ListSubWindow : public QMdiSubWindow
{
public:
    ListSubWindow(std::function<void()> onClosed, QWidget* parent)
        : QMdiSubWindow(parent), m_onClosed(std::move(onClosed))
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && m_onClosed) {
            auto done = std::move(m_onClosed);
            m_onClosed = nullptr;
            done();
        }
    }

private:
    std::function<void()> m_onClosed;
};

} // namespace

bool StelvaneMain::refuseWhenFull()
{
    if (!openlists::isFull(m_state))
        return false;
    m_messages.inform(QStringLiteral("Stelvane"),
                      QStringLiteral("Sorry, you can only open 9 files!"),
                      Messenger::Icon::Information);
    return true;
}

bool StelvaneMain::refuseWhenOpen(const QString& path)
{
    if (!openlists::isOpen(m_state, path))
        return false;
    m_messages.inform(QStringLiteral("Oops"),
                      QStringLiteral("This file:\r%1\ris already open").arg(path),
                      Messenger::Icon::Warning);
    return true;
}

QString StelvaneMain::pickList(const ListFilePicker& picker, const QString& caption)
{
    const QString picked = picker(this, caption, m_state.ListFolder, m_rememberedName);
    if (picked.isEmpty())
        return {};
    // The next list dialog starts in the folder of this pick, and with its
    // name until a list opens.
    m_state.ListFolder = withTrailingSlash(QFileInfo(picked).absolutePath());
    m_rememberedName = picked;
    return QFileInfo(picked).absoluteFilePath();
}

void StelvaneMain::newList()
{
    if (refuseWhenFull())
        return;
    const QString path = pickList(pickNewListFile, QStringLiteral("Name new file..."));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !m_messages.ask(QStringLiteral("Confirm"),
                        QStringLiteral("This file\r%1\ralready exists.  Overwrite?").arg(path)))
        return;
    const QString title = QFileInfo(path).fileName();
    m_rememberedName.clear();
    if (openlists::isOpen(m_state, path)) {
        m_messages.inform(
            QStringLiteral("Oops"),
            QStringLiteral("Unable to overwrite - the file\r%1\ris already open").arg(path),
            Messenger::Icon::Warning);
        return;
    }

    // The empty template becomes the new list, written whole or not at all:
    // a failed copy leaves any old file whole, and an old file keeps its
    // permissions.
    const QString templ = m_folder.suppliedFile(QStringLiteral("StelvaneTemplate.tmp"));
    if (Status failed = copyOver(templ, path)) {
        m_messages.showError(*failed);
        return;
    }
    openListWindow(title, path);
}

void StelvaneMain::openExistingList()
{
    if (refuseWhenFull())
        return;
    const QString path = pickList(pickExistingListFile, QStringLiteral("Open existing list..."));
    if (path.isEmpty())
        return;
    if (refuseWhenOpen(path))
        return;
    m_rememberedName.clear();
    openListWindow(QFileInfo(path).fileName(), path);
}

void StelvaneMain::openRecentList(int index)
{
    if (refuseWhenFull())
        return;
    if (index < 0 || index >= static_cast<int>(m_state.MRUList.size()))
        return;
    const RecentList entry = m_state.MRUList[static_cast<size_t>(index)];
    if (!QFileInfo(entry.path).isFile()) {
        m_messages.inform(
            QStringLiteral("Error"),
            QStringLiteral("This file\r%1\rno longer exists or has been moved.").arg(entry.title),
            Messenger::Icon::Warning);
        return;
    }
    if (refuseWhenOpen(entry.path))
        return;
    m_rememberedName.clear();
    openListWindow(entry.title, entry.path);
}

void StelvaneMain::openListWindow(const QString& title, const QString& path)
{
    const QString canonical = openlists::canonicalPath(path);
    const int slot = openlists::open(m_state, title, canonical);
    BusyCursor busy;
    const bool compact = screenHeightTwips() < 10000;
    QWidget* content =
        createListWindow ? createListWindow({canonical, title, slot, compact}) : nullptr;
    if (!content)
        content = new QWidget;
    auto* frame =
        new ListSubWindow([this, title, canonical] { listWindowClosed(title, canonical); }, m_mdi);
    frame->setWidget(content);
    if (content->windowTitle().isEmpty())
        content->setWindowTitle(QStringLiteral("Objects - ") + title);
    frame->setWindowTitle(content->windowTitle());
    connect(content, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
    m_mdi->addSubWindow(frame);
    frame->resize(twips::toPixels(compact ? 11820 : 10900, this),
                  twips::toPixels(compact ? 4935 : 7400, this));
    frame->move(newChildPosition(*m_mdi, *frame));
    frame->show();
    setListCommandsEnabled(true);
}

void StelvaneMain::listWindowClosed(const QString& title, const QString& path)
{
    const bool wasLast = openlists::close(m_state, title, path);
    if (wasLast)
        setListCommandsEnabled(false);
    // A recent-lists file that cannot be written must never keep a list
    // window from closing: the failure is only reported.
    if (Status s = saveRecentLists(m_folder.file(QStringLiteral("STVLMRU.dat")), m_state.MRUList))
        m_messages.showError(*s);
    refreshRecentLists();
}

} // namespace stelvane

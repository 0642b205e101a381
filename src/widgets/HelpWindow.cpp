#include "widgets/HelpWindow.h"

#include "platform/Messenger.h"
#include "widgets/ProgramStyle.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

namespace stelvane {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stelvane Online Help"));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_browser, &QTextBrowser::backward);
    // Every load of a page, a reload and Back included, announces its source.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::colourTableBorders);
    resize(760, 640);
}

bool HelpWindow::openPage(const QString& path)
{
    const QFileInfo page(path);
    if (!page.isFile())
        return false;
    // From the path, not from text: a folder with "#", "%" or blanks stays
    // the folder it is.
    m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    return true;
}

void HelpWindow::colourTableBorders()
{
    // By day the page keeps the document's own grey borders; a switch reads
    // the page again, which brings them back.
    if (!ProgramStyle::nightNow())
        return;
    const QColor ink = m_browser->palette().color(QPalette::Text);
    QList<QTextFrame*> frames{m_browser->document()->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        frames += frame->childFrames();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorderBrush(ink);
            table->setFormat(format);
        }
    }
}

void HelpWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A page takes the link colour when it is read, so a palette switch (the
    // night palette) reads the page again, kept where the user was reading.
    if (event->type() != QEvent::PaletteChange || m_browser->source().isEmpty())
        return;
    QScrollBar* across = m_browser->horizontalScrollBar();
    QScrollBar* down = m_browser->verticalScrollBar();
    const int left = across->value();
    const int top = down->value();
    m_browser->reload();
    across->setValue(left);
    down->setValue(top);
}

HelpWindow* showHelp(QPointer<HelpWindow>& window, const QString& helpFile, Messenger& messages,
                     QWidget* owner)
{
    if (window) {
        window->showNormal();
        window->raise();
        window->activateWindow();
        return window;
    }
    if (!QFileInfo(helpFile).isFile()) {
        messages.showError(
            AppError::make(AppError::FileNotFound, QStringLiteral("File not found")));
        return nullptr;
    }
    // Closing the window deletes it (and clears the QPointer); with an owner
    // it also goes when the owner does.
    auto* help = new HelpWindow(owner);
    help->openPage(helpFile);
    window = help;
    help->show();
    return help;
}

} // namespace stelvane

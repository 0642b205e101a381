#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace stelvane {

class Messenger;

// The program's help window: the help page in a browser of the program's
// own, with its links followed inside it (outside addresses go to the
// desktop's browser).
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the page; false when there is no such file.
    bool openPage(const QString& path);
    QTextBrowser* browser() const { return m_browser; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // At night the page's table borders in the palette's text colour rather
    // than the document's greys.
    void colourTableBorders();

    QTextBrowser* m_browser;
};

// F1: brings the open help window forward, or opens the page in a new one
// held in window. A missing page is reported with the standard error box and
// opens nothing.
HelpWindow* showHelp(QPointer<HelpWindow>& window, const QString& helpFile, Messenger& messages,
                     QWidget* owner);

} // namespace stelvane

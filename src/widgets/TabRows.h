#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace stelvane {

// Pages under tab headers laid out in rows (four to a row for the catalog
// windows' eight pages), so that every header shows at once, without the
// scroll arrows of a one-row tab bar. Rows keep their places whichever tab
// is shown.
//
// The header row never keeps the keyboard focus: reached by Tab, by a click
// or from code it reports headerFocused() and the window passes the focus
// on (to the shown page's search box); reached by Shift+Tab it hands the
// focus straight back to the control before it, so Shift+Tab walks on.
class TabRows : public QWidget
{
    Q_OBJECT

public:
    explicit TabRows(int tabsPerRow, QWidget* parent = nullptr);

    // Adds a page at the end under a header with the caption; its index.
    int addTab(QWidget* page, const QString& caption);
    int count() const { return static_cast<int>(m_captions.size()); }
    QString tabText(int index) const { return m_captions.value(index); }
    QWidget* widget(int index) const;

    int currentIndex() const;
    QWidget* currentWidget() const { return widget(currentIndex()); }
    // Shows the page; currentChanged when it was not shown.
    void setCurrentIndex(int index);
    // Shows the page step pages on, wrapping at either end.
    void cycle(int step);

    // The header row (the control that takes the focus) and one header in it.
    QWidget* header() const;
    QRect tabRect(int index) const;

    // Ctrl+Tab 1, Ctrl+Shift+Tab -1, any other key 0: the windows turn the
    // pages by these keys before any control sees them.
    static int cycleStep(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void currentChanged(int index);
    void headerFocused();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Header;
    friend class Header;

    int rowCount() const;
    int rowHeight() const;
    void layoutParts();

    int m_perRow;
    QList<QString> m_captions;
    Header* m_header = nullptr;
    QStackedWidget* m_pages = nullptr;
};

} // namespace stelvane

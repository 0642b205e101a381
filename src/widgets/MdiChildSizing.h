#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <Qt>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace stelvane {

// The size rules of a child window of the main window, in twips.
struct MdiSizeRules
{
    int minOuterWidth;
    int minOuterHeight;
    // A maximised child returns to the normal state when the main window's
    // client area is narrower or lower than these.
    int maximisedMinWidth;
    int maximisedMinHeight;

    bool mustLeaveMaximised(int areaWidth, int areaHeight) const
    {
        return areaWidth < maximisedMinWidth || areaHeight < maximisedMinHeight;
    }
};

// Keeps a child window of the main window to its rules, whoever made its
// frame: once the content sits in a frame of the main window's area, the
// frame gets the minimum size (and starts at it) and, when asked for, its
// frame flags; a maximised frame returns to normal when the area becomes too
// small. The content lays itself out on layoutNeeded and runs its activation
// steps on activated (also when it is shown as a window of its own).
class MdiChildSizing : public QObject
{
    Q_OBJECT

public:
    MdiChildSizing(QWidget* content, MdiSizeRules rules,
                   std::optional<Qt::WindowFlags> frameFlags = std::nullopt);

    // A fixed frame: title and close box, no minimise or maximise button, no
    // sizing border. It can still be maximised by the area (another child
    // was maximised), and then stretches.
    static Qt::WindowFlags fixedFrameFlags();

    const MdiSizeRules& rules() const { return m_rules; }
    // The frame in the main window's area, or none.
    QMdiSubWindow* frame() const;
    // The frame's outer width in twips (the content's own without a frame).
    int outerWidthTwips() const;

Q_SIGNALS:
    void layoutNeeded();
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void sizeChanged();

    QWidget* m_content;
    MdiSizeRules m_rules;
    std::optional<Qt::WindowFlags> m_frameFlags;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QWidget> m_area;
};

// Where a new child window of area goes: at the left edge, one title bar
// below the lowest top of the child windows already shown (at the top when
// there are none), so that it hides none of them entirely and every title
// bar stays in view. Where its title bar would be below the visible area,
// it goes to the visible top instead, below any window that starts there.
QPoint newChildPosition(const QMdiArea& area, const QMdiSubWindow& newcomer);

// Window > Cascade: the shown child windows cascaded from the visible top
// left corner of the area, also when the area was scrolled, in the order
// they are stacked with the active one last and in front, so that every
// title bar shows.
void cascadeFromVisibleCorner(QMdiArea& area);

// Window > Tile: the shown child windows one below the other, each as wide
// as the area and with an equal share of its height, but never lower than
// its minimum height; the area's scroll bars reach those beyond its edge.
void tileOneBelowAnother(QMdiArea& area);

} // namespace stelvane

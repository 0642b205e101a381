#pragma once

#include "DrawSurface.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace stelvane {

// A window's drawing area in the manner of the classic picture box: what is
// drawn stays on a backing image until the next clear, so repaints show it
// unchanged. An overlay (a marker over a chart) is drawn above the image at
// each repaint and can be hidden without touching what lies beneath.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);
    // A box of a fixed size in twips.
    explicit PictureBox(QSizeF sizeTwips, QWidget* parent = nullptr);

    // Draws on the backing image while the surface lives; the box repaints.
    DrawSurface draw();

    // What has been drawn, without the overlay.
    const QImage& image() const { return m_image; }
    // What the box shows: the image and the overlay when visible.
    QImage rendered() const;

    void setOverlay(std::function<void(DrawSurface&)> overlay);
    void setOverlayVisible(bool visible);
    bool overlayVisible() const { return m_overlayVisible; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage();

    QImage m_image;
    std::function<void(DrawSurface&)> m_overlay;
    bool m_overlayVisible = false;
};

} // namespace stelvane

/*
 * Tests DrawSurface drawing on a PDF printer and on a PictureBox, with coordinates in twips at
 * 1440 to the inch. The printer test renders the PDF page back to an image with pdfPage and
 * measures pen widths there with darkRunAt. The PictureBox tests read the box's image or rendered
 * picture directly. Each DrawSurface is scoped in a block that ends before its output is read.
 */
#include "platform/DrawSurface.h"

#include "platform/PictureBox.h"
#include "support/PdfReadBack.h"

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// A page without margins, so device pixels and rendered pixels line up.
void setUpPdf(QPrinter& printer, const QString& path, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// Counts the pixels darker than mid-grey in column x from fromY to toY inclusive; across one
// horizontal line this is the line's thickness in pixels.
int darkRunAt(const QImage& page, int x, int fromY, int toY)
{
    int run = 0;
    for (int y = fromY; y <= toY; ++y)
        if (qGray(page.pixel(x, y)) < 128)
            ++run;
    return run;
}

} // namespace

TEST(DrawSurface, PenWidthsAreDevicePixelsOnThePrinter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pens.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, path, 300);
        DrawSurface s(&printer);
        // At 300 dpi a pixel is 1440 / 300 = 4.8 twips.
        EXPECT_DOUBLE_EQ(s.twipsPerPixelX(), 1440.0 / 300);
        for (int width : {1, 2, 5}) {
            s.setDrawWidth(width);
            // Lines at y = 1, 2 and 3 inches, from 1 to 3 inches across.
            s.line({1440, 1440.0 * width}, {4320, 1440.0 * width});
        }
    }
    const QImage page = pdfPage(path, 1, 300);
    ASSERT_FALSE(page.isNull());
    // The line for width 2 lies at 2 inches, which is y = 600 pixels at 300 dpi; the 10-pixel
    // window on either side holds only that line, and column 600 (2 inches) falls inside every
    // line's 1 to 3 inch span.
    for (int width : {1, 2, 5}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(darkRunAt(page, 600, 300 * width - 10, 300 * width + 10), width);
    }
}

TEST(DrawSurface, TextAdvancesByLinesAndByItsWidth)
{
    PictureBox box(QSizeF(6000, 3000));
    DrawSurface s = box.draw();
    s.setFontSize(12);
    const double line = s.textHeight();
    EXPECT_GT(line, 200); // 12 points are 240 twips; the line a little more
    s.moveTo({300, 100});
    // With false, print leaves the position just after the text on the same line.
    s.print(QStringLiteral("Abc"), false);
    EXPECT_NEAR(s.currentX, 300 + s.textWidth(QStringLiteral("Abc")), 1e-9);
    EXPECT_EQ(s.currentY, 100);
    // Without the flag, print ends the line: x returns to 0 and y moves down by one textHeight.
    s.print(QStringLiteral("d"));
    EXPECT_EQ(s.currentX, 0);
    EXPECT_NEAR(s.currentY, 100 + line, 1e-9);
}

TEST(DrawSurface, CirclesTakeTheirAspect)
{
    PictureBox box(QSizeF(3000, 3000));
    {
        DrawSurface s = box.draw();
        s.clear(Qt::black);
        s.setForeColor(Qt::white);
        // 600 twips across (40 pixels), half as high.
        s.circle({1500, 1500}, 600, 0.5);
    }
    const QImage& image = box.image();
    // Twips per pixel of the box, used to turn the circle's centre and radii into pixels.
    const double tpp = 1440.0 / box.logicalDpiX();
    const int cx = static_cast<int>(1500 / tpp);
    const int cy = static_cast<int>(1500 / tpp);
    // Looks at the 3x3 neighbourhood, so an outline that rounds one pixel off still counts.
    auto whiteAround = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixel(x + dx, y + dy) == qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(whiteAround(cx + static_cast<int>(600 / tpp), cy));
    // The vertical radius is 600 * 0.5 = 300 twips, so the outline lies 300 twips below the centre
    // and not 600.
    EXPECT_TRUE(whiteAround(cx, cy + static_cast<int>(300 / tpp)));
    EXPECT_FALSE(whiteAround(cx, cy + static_cast<int>(600 / tpp)));
}

TEST(PictureBox, TheOverlayIsHiddenWithoutTouchingTheDrawing)
{
    PictureBox box(QSizeF(1500, 1500));
    {
        DrawSurface s = box.draw();
        s.clear(Qt::black);
        s.setDrawWidth(1);
        s.point({750, 750}, Qt::white);
    }
    box.setOverlay([](DrawSurface& s) { s.circle({750, 750}, 300, 1.0, Qt::red); });
    box.setOverlayVisible(true);
    // rendered() includes the visible overlay, so it differs from the plain image.
    EXPECT_NE(box.rendered(), box.image());
    box.setOverlayVisible(false);
    EXPECT_EQ(box.rendered(), box.image());
    // The drawing's own white pixel is still in image() after the overlay was shown and hidden.
    EXPECT_EQ(box.image().pixel(50, 50), qRgb(255, 255, 255));
}

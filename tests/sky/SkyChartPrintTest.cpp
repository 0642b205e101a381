/*
 * Checks that a sky chart drawn into an on-screen image and the same stars painted onto a 96 dpi
 * PDF page light the same pixels, each within one pixel. The stars are drawn by SkyChart and also
 * printed through a DrawSurface on a QPrinter. The page is then read back and cropped to the
 * screen image's size, and the bright pixels are compared in both directions.
 */
#include "platform/DrawSurface.h"
#include "sky/SkyChart.h"
#include "support/PdfReadBack.h"

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// The horizon is dark, so only star pixels pass the gray-level threshold of 200.
std::vector<QPoint> brightPixels(const QImage& image)
{
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                out.push_back({x, y});
    return out;
}

// A match within one pixel in both x and y lets rounding move a star by a pixel between screen and
// page.
bool nearAny(QPoint p, const std::vector<QPoint>& others)
{
    for (const QPoint& o : others)
        if (std::abs(o.x() - p.x()) <= 1 && std::abs(o.y() - p.y()) <= 1)
            return true;
    return false;
}

} // namespace

// The chart a window shows and the same chart on a printed page put every
// star on the same spot, at the same scale.
TEST(SkyChartOnPaper, StarsStandWhereTheWindowShowsThem)
{
    SkyChartStyle style;
    style.horizon = QColor(0, 0, 90); // dark, so only the stars are bright
    std::vector<sky::Horizontal> stars;
    for (int i = 0; i < 40; ++i)
        stars.push_back({2.0 + (i * 37) % 88, -90.0 + (i * 83) % 360});

    SkyChart chart(style);
    chart.drawSkyMap(stars);
    // The screen is at 96 dpi, so the printer resolution of 96 gives both the same scale.
    ASSERT_EQ(chart.logicalDpiX(), 96);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(96);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
        // Page and printer end at the closing brace, before the file is read back.
        DrawSurface page(&printer);
        paintSkyMap(page, style, stars);
    }
    // Page 1 is rendered at 96 dpi and cropped to the screen chart's size, so both cover the same
    // area.
    const QImage paper = pdfPage(path, 1, 96).copy(QRect(QPoint(0, 0), chart.image().size()));
    const auto onScreen = brightPixels(chart.image());
    const auto onPaper = brightPixels(paper);
    // With 40 stars, at least 38 bright pixels are required.
    ASSERT_GE(onScreen.size(), stars.size() - 2); // two may share a pixel
    for (const QPoint& p : onScreen)
        EXPECT_TRUE(nearAny(p, onPaper)) << p.x() << "," << p.y();
    for (const QPoint& p : onPaper)
        EXPECT_TRUE(nearAny(p, onScreen)) << p.x() << "," << p.y();
}

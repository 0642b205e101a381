#pragma once

#include "support/WindowManager.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace stelvane::test {

// Where openbox shows a window's title: the label window inside the title
// bar of the frame it put around the window, read from the X server's
// window tree (the title bar is the frame's child with the most children,
// the label the largest of those). Nothing where no such window is found.
inline std::optional<QRect> titleLabelOnScreen(const QWidget& window)
{
    const auto run = [](const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral("xwininfo"), args);
        process.waitForFinished(3000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const QString frame = parentLine
                              .match(run({QStringLiteral("-children"), QStringLiteral("-id"),
                                          QString::number(window.winId())}))
                              .captured(1);
    if (frame.isEmpty())
        return std::nullopt;
    struct Node
    {
        int depth;
        QRect onScreen;
        int children = 0;
    };
    QList<Node> nodes;
    const QRegularExpression line(QStringLiteral(
        "^(\\s*)0x[0-9a-f]+ .*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    for (const QString& text :
         run({QStringLiteral("-tree"), QStringLiteral("-id"), frame}).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int depth = int(m.captured(1).size());
        for (qsizetype i = nodes.size() - 1; i >= 0; --i)
            if (nodes[i].depth < depth) {
                ++nodes[i].children;
                break;
            }
        nodes.append({depth, QRect(m.captured(4).toInt(), m.captured(5).toInt(),
                                   m.captured(2).toInt(), m.captured(3).toInt())});
    }
    if (nodes.isEmpty())
        return std::nullopt;
    const int top = std::min_element(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
                        return a.depth < b.depth;
                    })->depth;
    qsizetype bar = -1;
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].depth == top && (bar < 0 || nodes[i].children > nodes[bar].children))
            bar = i;
    std::optional<QRect> label;
    for (qsizetype i = bar + 1; i < nodes.size() && nodes[i].depth > top; ++i) {
        const QRect r = nodes[i].onScreen;
        if (!label || r.width() * r.height() > label->width() * label->height())
            label = r;
    }
    return label;
}

// How wide the text drawn in a place of the screen is: the columns holding
// a pixel that stands out from its row's background (the row's commonest
// colour), from the first to the last.
inline int inkWidth(const QRect& place)
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        QHash<QRgb, int> seen;
        for (int x = 0; x < image.width(); ++x)
            ++seen[image.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(background)),
                          std::abs(qGreen(p) - qGreen(background)),
                          std::abs(qBlue(p) - qBlue(background))}) >= 80) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

// Whether the window manager shows a shown window's whole title: the title
// takes as much room on the screen as once the window is widened far beyond
// it (for a moment, then put back to its size).
inline ::testing::AssertionResult showsWholeTitle(QWidget& window)
{
    settle(500);
    const std::optional<QRect> label = titleLabelOnScreen(window);
    const int shown = label ? inkWidth(*label) : -1;
    const QSize size = window.size();
    const QSize least = window.minimumSize();
    const QSize most = window.maximumSize();
    window.setFixedSize(600, size.height());
    settle(500);
    const int widenedTo = window.width();
    const std::optional<QRect> widened = titleLabelOnScreen(window);
    const int whole = widened ? inkWidth(*widened) : -1;
    window.setMinimumSize(least);
    window.setMaximumSize(most);
    window.resize(size);
    if (widenedTo != 600)
        return ::testing::AssertionFailure() << "the window took no width of 600 px";
    if (whole <= 20)
        return ::testing::AssertionFailure() << "no title found on the screen";
    if (shown < whole - 1)
        return ::testing::AssertionFailure()
               << "\"" << window.windowTitle().toStdString() << "\" takes " << shown << " of "
               << whole << " px in a window " << size.width() << " px wide";
    return ::testing::AssertionSuccess();
}

} // namespace stelvane::test

#pragma once

#include "widgets/TabRows.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace stelvane::test {

// Every tab header of a window's tab control shows whole: inside the
// window, clear of the others, wide enough for its caption.
inline void expectEveryTabHeaderShown(const TabRows& tabs)
{
    const QWidget* header = tabs.header();
    ASSERT_TRUE(header->isVisible());
    const QRect window = header->window()->rect();
    const QFontMetrics metrics(header->font());
    // The tab's frame either side of the caption.
    const int padding = 4;
    for (int i = 0; i < tabs.count(); ++i) {
        SCOPED_TRACE(tabs.tabText(i).toStdString());
        const QRect rect = tabs.tabRect(i);
        const QRect inWindow(header->mapTo(header->window(), rect.topLeft()), rect.size());
        EXPECT_TRUE(window.contains(inWindow));
        EXPECT_GE(rect.width(), metrics.horizontalAdvance(tabs.tabText(i)) + padding);
        EXPECT_GE(rect.height(), metrics.height());
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rect.intersects(tabs.tabRect(j))) << tabs.tabText(j).toStdString();
    }
}

} // namespace stelvane::test

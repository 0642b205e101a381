#pragma once

#include "core/ProgramState.h"
#include "filter/FilterDialog.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QList>
#include <QScreen>
#include <gtest/gtest.h>

namespace stelvane::test {

// Opens the filter dialog again and again from a window's Filter button as
// the user presses it (Alt+F: on through the dialog's OK, off without it,
// on again) and checks each opening on the screen, from the first moment
// the dialog shows until its frame has long arrived: its bottom edge on
// the window's, and no jump once shown. The window is active and its
// filter off.
inline void expectFilterDialogOnTheBottomEdge(QWidget& window, const ProgramState& state,
                                              int openings)
{
    const std::optional<QRect> caller = frameOnScreen(window);
    ASSERT_TRUE(caller.has_value());
    ASSERT_LE(caller->bottom(), window.screen()->availableGeometry().bottom());
    for (int opening = 1; opening <= openings; ++opening) {
        SCOPED_TRACE(opening);
        QList<QRect> seen;
        WhenModal<FilterDialog> look([](FilterDialog& dialog) { dialog.ok(); }, 40);
        look.giveUpAfter = 4000;
        // Where it stands each time it is looked at, once it is on the screen.
        look.ready = [&seen](FilterDialog& dialog) {
            if (const std::optional<QRect> shown = frameOnScreen(dialog))
                seen << *shown;
            return seen.size() >= 10;
        };
        ASSERT_TRUE(waitForKeys(window));
        pressKeys({QStringLiteral("alt+f")});
        ASSERT_TRUE(look.waitUntilDone(8000));
        ASSERT_FALSE(seen.isEmpty());
        ASSERT_TRUE(state.FilterOn);
        const QRect last = seen.last();
        EXPECT_EQ(last.bottom(), caller->bottom())
            << "dialog at y " << last.y() << " to " << last.bottom();
        for (const QRect& r : seen)
            EXPECT_EQ(r.topLeft(), last.topLeft()) << "seen at y " << r.y();
        // The dialog has closed: the keys go to the window again.
        ASSERT_TRUE(waitForKeys(window));
        pressKeys({QStringLiteral("alt+f")}); // off again, without the dialog
        ASSERT_FALSE(state.FilterOn);
    }
}

} // namespace stelvane::test

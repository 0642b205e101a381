#pragma once

#include "core/ProgramState.h"
#include "filter/FilterDialog.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QList>
#include <QScreen>
#include <QTimer>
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
        QTimer watch;
        int looks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
            const std::optional<QRect> shown =
                dialog && dialog->isVisible() ? frameOnScreen(*dialog) : std::nullopt;
            if (!shown) {
                if (++looks > 100)
                    watch.stop();
                return;
            }
            seen << *shown;
            if (seen.size() < 10)
                return;
            watch.stop();
            dialog->ok();
        });
        watch.start(40);
        pressKeys({QStringLiteral("alt+f")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.isActive(); }, 8000));
        ASSERT_FALSE(seen.isEmpty());
        ASSERT_TRUE(state.FilterOn);
        const QRect last = seen.last();
        EXPECT_EQ(last.bottom(), caller->bottom())
            << "dialog at y " << last.y() << " to " << last.bottom();
        for (const QRect& r : seen)
            EXPECT_EQ(r.topLeft(), last.topLeft()) << "seen at y " << r.y();
        pressKeys({QStringLiteral("alt+f")}); // off again, without the dialog
        ASSERT_FALSE(state.FilterOn);
    }
}

} // namespace stelvane::test

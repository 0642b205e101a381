#pragma once

#include <QGroupBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace stelvane::test {

// Every control of every captioned frame of window stands inside its
// frame's contents rectangle: below the caption, clear of the frame's lines.
inline void expectControlsInsideTheirFrames(const QWidget& window)
{
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        SCOPED_TRACE(frame->title().toStdString());
        const QRect contents = frame->contentsRect();
        for (const QWidget* control :
             frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect at = control->geometry();
            EXPECT_TRUE(contents.contains(at))
                << control->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                << at.width() << "x" << at.height() << ", contents from " << contents.x() << ","
                << contents.y() << " " << contents.width() << "x" << contents.height();
        }
    }
}

} // namespace stelvane::test

#include "platform/DesignFont.h"

#include <QFontInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The test main sets the design font as the program does; a control made
// afterwards must get Liberation Sans itself, not a substitute fontconfig
// picks when the font package is missing.
TEST(DesignFontTest, ControlsGetLiberationSansAtEightPoints)
{
    QLabel label(QStringLiteral("Common/Alt Name"));
    const QFontInfo shown(label.font());
    EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(label.font().pointSizeF(), 8.0);
    EXPECT_EQ(label.font(), stelvane::designFont());
}

} // namespace

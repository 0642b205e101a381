// What the window-manager harness is run on to check its own filter check:
// a test that runs, and two that GoogleTest leaves out by their names.
#include <gtest/gtest.h>

TEST(HarnessCheck, Runs)
{
    SUCCEED();
}

TEST(HarnessCheck, DISABLED_LeftOutByItsName)
{
    FAIL() << "a disabled test ran";
}

TEST(DISABLED_HarnessCheckLeftOut, ByItsFixturesName)
{
    FAIL() << "a disabled test ran";
}

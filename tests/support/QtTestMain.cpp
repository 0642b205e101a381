// A GoogleTest main that runs inside a QApplication, so that widget and
// SQL tests share one application object, with the program's own font and
// the keys every window shares.
#include "platform/DesignFont.h"
#include "widgets/InputRules.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    stelvane::useDesignFont();
    stelvane::installInputRules(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

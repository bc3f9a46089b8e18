#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside a Qt application on the offscreen platform, so that code which
// needs an application object (fonts, widgets, timers) behaves as in the programs.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

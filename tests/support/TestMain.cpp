#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a real application object on the offscreen platform, so that
// widgets, timers, sockets and serial notifications behave as in the programs.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

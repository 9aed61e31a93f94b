#include "Application.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

// Every test program runs with the programs' own application object on the offscreen
// platform, so that widgets, timers, sockets and serial notifications behave as in the
// programs, and an exception escaping a handler is reported as it is there.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The programs' windows find each other by name: each test program gets names of its own,
    // apart from other test programs and from programs a user is running.
    qputenv("ORVI_COPYDATA_NAMESPACE", "test-" + QByteArray::number(qint64(getpid())));
    orvi::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog that no test scripted fails that test with its text instead of waiting for a
    // user who is not there.
    orvi::ScriptedDialogs unscripted;
    return RUN_ALL_TESTS();
}

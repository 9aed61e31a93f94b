#include "Application.h"

#include "ScriptedDialogs.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvi;

namespace {

struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    QString shown;
};

class ApplicationTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
};

// Runs the posted events until the marker handler quits.
void runUntilQuit(QEventLoop& loop) {
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(ApplicationTest, ThrowingHandlerShowsErrorAndProgramGoesOn) {
    struct Bad {};
    const ThrowCase cases[] = {
        {"runtime error", [] { throw std::runtime_error("Disk full"); }, "Disk full"},
        {"message with quotes and breaks",
         [] { throw std::invalid_argument("'1,2' is not a valid\r\nnumber"); },
         "'1,2' is not a valid\r\nnumber"},
        {"no message", [] { throw std::runtime_error(""); }, Application::unexpectedErrorText},
        {"not an exception class", [] { throw 42; }, Application::unexpectedErrorText},
        {"unknown type", [] { throw Bad{}; }, Application::unexpectedErrorText},
    };
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.expectMessage(MsgKind::Error, c.shown, ModalResult::OK, mbOK);
        bool rest = false;
        bool next = false;
        QTimer::singleShot(0, [&] {
            c.raise();
            rest = true;
        });
        QTimer::singleShot(0, [&] { next = true; });
        QEventLoop loop;
        runUntilQuit(loop);
        EXPECT_FALSE(rest) << "the rest of the throwing handler is abandoned";
        EXPECT_TRUE(next) << "the following event is handled";
    }
}

void click(QWidget& widget) {
    const QPointF centre = QRectF(widget.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

TEST_F(ApplicationTest, ButtonWhoseHandlerThrowsStaysUsable) {
    QPushButton button("Start");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error("COM5 is in use");
    });
    button.show();
    dialogs.expectMessage(MsgKind::Error, "COM5 is in use", ModalResult::OK);
    dialogs.expectMessage(MsgKind::Error, "COM5 is in use", ModalResult::OK);

    click(button);
    EXPECT_FALSE(button.isDown());
    click(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ApplicationTest, ThrowInsideAWaitEndsOnlyTheInnerHandler) {
    dialogs.expectMessage(MsgKind::Error, "Reply from instrument is not valid", ModalResult::OK);
    bool outerFinished = false;
    bool innerAfterThrow = false;
    QTimer::singleShot(0, [&] {
        // A wait of the kind instrument dialogues use: a nested loop that keeps handling events.
        QEventLoop wait;
        QTimer::singleShot(0, [&] {
            throw std::runtime_error("Reply from instrument is not valid");
            innerAfterThrow = true;
        });
        QTimer::singleShot(0, &wait, &QEventLoop::quit);
        wait.exec();
        outerFinished = true;
    });
    QEventLoop loop;
    runUntilQuit(loop);
    EXPECT_FALSE(innerAfterThrow);
    EXPECT_TRUE(outerFinished);
}

TEST(UnscriptedDialogs, ErrorBoxNoTestExpectedFailsTheTestInsteadOfWaiting) {
    EXPECT_NONFATAL_FAILURE(
        {
            QTimer::singleShot(0, [] { throw std::runtime_error("Disk full"); });
            QEventLoop loop;
            runUntilQuit(loop);
        },
        "Unexpected error box \"Disk full\"");
}

} // namespace

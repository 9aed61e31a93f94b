/*
 * Checks the dialog service in two forms. ScriptedDialogs becomes Dialogs::instance() while it
 * exists, answers dialogs from expectations set in advance and in order, records every dialog
 * shown, and reports a dialog off script as a nonfatal test failure. InteractiveDialogs shows real
 * Qt dialogs, which the tests operate from inside their modal loop through whenModal. The free
 * functions showWarning, showConfirmation, showError and showMessage go through whichever service
 * is current.
 */
#include "InteractiveDialogs.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasShown) {
    ScriptedDialogs dialogs;
    // An exact expectation compares the raw text, "\n\r" included; the buttons given must match
    // the ones the call offers.
    dialogs.expectMessage(MsgKind::Warning,
                          "File already exists\n\rDo you want to overwrite the file ?",
                          ModalResult::OK, mbOK | mbCancel);
    // Only part of the text is given, because the real message has a file path after it.
    dialogs.expectMessageContaining(MsgKind::Confirmation, "Delete the following file?",
                                    ModalResult::No);
    dialogs.expectSaveFile("/data/Graphs/run1.bmp");
    dialogs.expectInputQuery("464.0");
    dialogs.expectMessage(MsgKind::Plain, "Cannot create folder for storing result",
                          ModalResult::OK);

    EXPECT_EQ(
        showWarning("File already exists\n\rDo you want to overwrite the file ?", mbOK | mbCancel),
        ModalResult::OK);
    EXPECT_EQ(showConfirmation("Delete the following file?\r\n/data/a.smf", mbYes | mbNo),
              ModalResult::No);
    FileDialogOptions options;
    options.title = "Save as Image";
    options.filter = "Bitmap (*.bmp)|*.bmp";
    EXPECT_EQ(Dialogs::instance().saveFile(options), QString("/data/Graphs/run1.bmp"));
    QString value = "40.0";
    EXPECT_TRUE(Dialogs::instance().inputQuery("Tunning", "Enter Temperature", value));
    EXPECT_EQ(value, "464.0");
    // The second argument ends up as the caption of the recorded dialog.
    showMessage("Cannot create folder for storing result", "Error");

    const QList<ShownDialog>& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[1].kind, MsgKind::Confirmation);
    EXPECT_EQ(shown[1].buttons, mbYes | mbNo);
    EXPECT_EQ(shown[2].type, DialogType::SaveFile);
    EXPECT_EQ(shown[2].file.filter, "Bitmap (*.bmp)|*.bmp");
    EXPECT_EQ(shown[3].caption, "Tunning");
    EXPECT_EQ(shown[4].caption, "Error");
    // messages() lists only the message boxes, with their text as given and no line breaks
    // normalised; the file and input dialogs are left out.
    EXPECT_EQ(dialogs.messages(),
              QStringList({"File already exists\n\rDo you want to overwrite the file ?",
                           "Delete the following file?\r\n/data/a.smf",
                           "Cannot create folder for storing result"}));
}

TEST(ScriptedDialogs, CancelledChoicesReturnNothing) {
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(std::nullopt);
    dialogs.expectOpenFiles(std::nullopt);
    dialogs.expectFolder(std::nullopt);
    dialogs.expectColour(std::nullopt);
    dialogs.expectInputQuery(std::nullopt);
    dialogs.expectPrint(std::nullopt);

    Dialogs& service = Dialogs::instance();
    EXPECT_FALSE(service.openFile({}));
    EXPECT_FALSE(service.openFiles({}));
    EXPECT_FALSE(service.chooseFolder("Locate the ORVI Graphs folder", "/data/Graphs"));
    EXPECT_FALSE(service.chooseColour(Qt::red));
    QString value = "40.0";
    EXPECT_FALSE(service.inputQuery("Tunning", "Enter Temperature", value));
    EXPECT_EQ(value, "40.0") << "a cancelled query leaves the value alone";
    QPrinter printer;
    EXPECT_FALSE(service.print(printer));
}

TEST(ScriptedDialogs, ConfirmedChoicesReturnTheScriptedValues) {
    ScriptedDialogs dialogs;
    dialogs.expectOpenFiles(QStringList{"/a/1.sgf", "/a/2.sgf"});
    dialogs.expectFolder("/data/Graphs");
    dialogs.expectColour(QColor(0, 128, 0));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // Answering a print dialog with a path makes the printer write a PDF to that file.
    dialogs.expectPrint(pdf);

    Dialogs& service = Dialogs::instance();
    EXPECT_EQ(service.openFiles({}), QStringList({"/a/1.sgf", "/a/2.sgf"}));
    EXPECT_EQ(service.chooseFolder("Locate the ORVI Graphs folder", "/old"), "/data/Graphs");
    // The starting folder passed to chooseFolder is recorded as the file options' initialDir.
    EXPECT_EQ(dialogs.shown()[1].file.initialDir, "/old");
    EXPECT_EQ(service.chooseColour(Qt::red), QColor(0, 128, 0));
    QPrinter printer;
    ASSERT_TRUE(service.print(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), pdf);
}

// The script sets expectations, show makes the dialog call, failureText must occur in the reported
// failure, and answer is what the call returns despite the failure.
struct FailureCase {
    const char* name;
    std::function<void(ScriptedDialogs&)> script;
    std::function<ModalResult()> show;
    const char* failureText;
    ModalResult answer;
};

TEST(ScriptedDialogs, DialogsOffScriptFailTheTestWithTheirText) {
    const auto overwrite = [] { return showWarning("File exists", mbOK | mbCancel); };
    // Off script, the call still returns something: Cancel where the box offers it, None for the
    // error box. When only the buttons differ, the scripted OK is still given.
    const FailureCase cases[] = {
        {"nothing expected", [](ScriptedDialogs&) {}, overwrite,
         "Unexpected warning box \"File exists\" [OK, Cancel]", ModalResult::Cancel},
        {"other text",
         [](ScriptedDialogs& d) {
             d.expectMessage(MsgKind::Warning, "File exist", ModalResult::OK);
         },
         overwrite, "while expecting warning box \"File exist\"", ModalResult::Cancel},
        {"line break differs",
         [](ScriptedDialogs& d) { d.expectMessage(MsgKind::Error, "a\r\nb", ModalResult::OK); },
         [] { return showError("a\n\rb"); }, "\"a\\n\\rb\"", ModalResult::None},
        {"other kind",
         [](ScriptedDialogs& d) {
             d.expectMessage(MsgKind::Error, "File exists", ModalResult::OK);
         },
         overwrite, "while expecting error box", ModalResult::Cancel},
        {"other buttons",
         [](ScriptedDialogs& d) {
             d.expectMessage(MsgKind::Warning, "File exists", ModalResult::OK, mbYes | mbNo);
         },
         overwrite, "should offer [Yes, No]", ModalResult::OK},
        {"answer not offered",
         [](ScriptedDialogs& d) {
             d.expectMessage(MsgKind::Warning, "File exists", ModalResult::Yes);
         },
         overwrite, "not a button of the warning box \"File exists\"", ModalResult::Cancel},
        {"file dialog instead of a box", [](ScriptedDialogs& d) { d.expectSaveFile("/tmp/a.xls"); },
         overwrite, "while expecting save dialog", ModalResult::Cancel},
        {"expected box never shown",
         [](ScriptedDialogs& d) {
             d.expectMessage(MsgKind::Information, " File saved : a.sgf", ModalResult::OK);
         },
         [] { return ModalResult::None; }, "never shown: information box \" File saved : a.sgf\"",
         ModalResult::None},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalResult answer = ModalResult::None;
        // The service is built and destroyed inside the block, so failures reported by its
        // destructor are caught as well.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedDialogs dialogs;
                c.script(dialogs);
                answer = c.show();
            },
            c.failureText);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(ScriptedDialogs, RestoresThePreviousServiceWhenDestroyed) {
    ScriptedDialogs outer;
    outer.expectMessage(MsgKind::Error, "outer", ModalResult::OK);
    {
        // While it lives, the inner service takes over. Its destruction makes outer current again,
        // so "outer" must reach outer.
        ScriptedDialogs inner;
        inner.expectMessage(MsgKind::Error, "inner", ModalResult::OK);
        showError("inner");
    }
    showError("outer");
    EXPECT_EQ(outer.messages(), QStringList{"outer"});
}

// The real Qt dialogs, operated as a user would from inside their modal loop.
void whenModal(std::function<void(QWidget*)> act) {
    // Runs act from inside the modal loop. Until a modal widget exists it queues itself again with
    // zero delay, so it has to be called before the blocking dialog call, and it keeps retrying as
    // long as no dialog appears.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            whenModal(act); // not shown yet
            return;
        }
        act(modal);
    });
}

QStringList buttonsLeftToRight(QMessageBox* box) {
    // buttons() does not follow the layout, so the buttons are sorted by their x position on
    // screen. The "&" of each mnemonic is removed before comparing.
    QList<QAbstractButton*> buttons = box->findChild<QDialogButtonBox*>()->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts << button->text().remove(u'&');
    return texts;
}

// One case: the box type and buttons asked for, the icon and left-to-right button texts expected,
// what the test presses, and the result expected.
struct BoxCase {
    MsgKind kind;
    MsgButtons buttons;
    QMessageBox::Icon icon;
    QStringList order;
    QString press; // a button's text, or empty to close the window
    ModalResult result;
};

TEST(InteractiveDialogs, MessageBoxShowsTheButtonsInWindowsOrder) {
    // No buttons on an error box gives a single OK. Closing the window gives Cancel when the box
    // offers it, and OK when OK is the only button.
    const BoxCase cases[] = {
        {MsgKind::Confirmation,
         mbYes | mbNo | mbCancel,
         QMessageBox::Question,
         {"Yes", "No", "Cancel"},
         "No",
         ModalResult::No},
        {MsgKind::Warning,
         mbOK | mbCancel,
         QMessageBox::Warning,
         {"OK", "Cancel"},
         "Cancel",
         ModalResult::Cancel},
        {MsgKind::Warning,
         mbAbort | mbRetry | mbIgnore,
         QMessageBox::Warning,
         {"Abort", "Retry", "Ignore"},
         "Retry",
         ModalResult::Retry},
        {MsgKind::Information,
         mbOK | mbCancel,
         QMessageBox::Information,
         {"OK", "Cancel"},
         "OK",
         ModalResult::OK},
        {MsgKind::Error, 0, QMessageBox::Critical, {"OK"}, "", ModalResult::OK},
        {MsgKind::Confirmation,
         mbYes | mbNo | mbCancel,
         QMessageBox::Question,
         {"Yes", "No", "Cancel"},
         "",
         ModalResult::Cancel},
        {MsgKind::Plain, mbOK, QMessageBox::NoIcon, {"OK"}, "OK", ModalResult::OK},
    };
    InteractiveDialogs dialogs;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.order.join(",").toStdString() + " pressing " + c.press.toStdString());
        // Captures c by reference; the handler runs during this iteration's message() call, while
        // c is still valid.
        whenModal([&c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(buttonsLeftToRight(box), c.order);
            if (c.press.isEmpty()) {
                box->close();
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().remove(u'&') == c.press)
                    button->click();
            }
        });
        // whenModal was queued before this blocking call, so the handler runs inside the box's own
        // modal loop.
        EXPECT_EQ(dialogs.message(c.kind, "Text", c.buttons), c.result);
    }
}

TEST(InteractiveDialogs, QuestionWithoutCancelCannotBeDismissed) {
    InteractiveDialogs dialogs;
    whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // With Yes and No but no Cancel, closing the window is refused and the box stays up; only
        // a button press ends it.
        EXPECT_FALSE(box->close());
        EXPECT_TRUE(box->isVisible());
        box->buttons().front()->click();
    });
    const ModalResult result = dialogs.message(
        MsgKind::Warning, "Invalid Sequence.\r\nDo You want to continue?", mbYes | mbNo);
    // Which button comes first depends on the layout, so either answer is accepted.
    EXPECT_TRUE(result == ModalResult::Yes || result == ModalResult::No);
}

TEST(InteractiveDialogs, MessageTextIsPlainWithOneBreakPerWindowsBreak) {
    InteractiveDialogs dialogs;
    QString shownText;
    QString title;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Plain text, so the "<b>" tags must appear as written. Each Windows break, "\n\r" or a
        // lone "\r", becomes one "\n".
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        shownText = box->text();
        title = box->windowTitle();
        box->close();
    });
    dialogs.message(MsgKind::Information, "Press OK\n\r\n\rNote: <b>lamp</b>\rend", mbOK,
                    "AutoORVi");
    EXPECT_EQ(shownText, "Press OK\n\nNote: <b>lamp</b>\nend");
    EXPECT_EQ(title, "AutoORVi");
}

TEST(InteractiveDialogs, SaveDialogTakesWindowsFilterAndAppendsDefaultSuffix) {
    QTemporaryDir dir;
    FileDialogOptions options;
    options.title = "Save current sequence As";
    options.initialDir = dir.path();
    options.filter = "Sequence file|*.asq";
    options.defaultSuffix = "asq";
    // The typed name has no suffix, and the dialog must add "asq" inside the temporary folder
    // given as initialDir. The filter given in Windows form must show in Qt form.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save current sequence As");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Sequence file (*.asq)"});
        dialog->selectFile("Monday");
        static_cast<QDialog*>(dialog)->accept(); // public in QDialog
    });
    EXPECT_EQ(InteractiveDialogs().saveFile(options), dir.filePath("Monday.asq"));
}

} // namespace

/*
 * Tests the main form's method features through a scripted rig: saving settings as method files
 * listed in the "Method.lib" index, opening them through the library dialog, and the method
 * window's edits. Each test queues the expected messages on `dialogs` and the expected modal
 * windows on `modals` before the click that shows them, and the handlers answer them in that
 * order. The `MethodWindow` fixture adds helpers for the method folder, the index and the
 * first-Open rule. Most tests start without a detector, so start-up always reports the missing
 * port.
 */
#include "Chart.h"
#include "Clock.h"
#include "IniFile.h"
#include "Library.h"
#include "OrviRig.h"
#include "TDlgNotes.h"
#include "TDlgOpenFile.h"
#include "TDlgSaveFile.h"
#include "TDlgSetScale.h"
#include "TGraphForm.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace orvi;
using Model = DetectorSimulator::Model;

namespace {

struct MethodWindow : OrviRig {
    // The trailing slash lets file names be appended directly; the index is always `methods() +
    // "Method.lib"`.
    QString methods() const { return path("Methods") + "/"; }

    // The window without a detector: COM1 is missing, which the start-up reports.
    void startWithoutDetector() {
        // The error appears during `start()`, so it must be queued first; `verify()` confirms it
        // was shown.
        dialogs.expectMessageContaining(MsgKind::Error, "does not exist", ModalResult::OK);
        start();
        dialogs.verify();
    }

    // A method file listed in "Method.lib" for ADovrel.
    void addMethod(const QString& name, const QByteArray& text) {
        // The file is written first and then registered with the current clock date, so it is
        // listed as an ADovrel method.
        writeFile("Methods/" + name, text);
        ASSERT_TRUE(UpdateLibraryEntry(methods(), methods() + name, ADovrel_HPLC, true,
                                       Clock::now(), [] { return false; }));
    }

    std::vector<LibraryEntry> entries() const {
        // A missing or unreadable index gives an empty list, so size checks read 0 rather than
        // failing.
        return readLibraryEntries(methods() + "Method.lib").value_or(std::vector<LibraryEntry>{});
    }

    void expectName(const QString& name) {
        // Answers the next save-name dialog by typing the name and accepting.
        modals.expect<TDlgSaveFile>([name](TDlgSaveFile& d) {
            d.Edit1->setText(name);
            d.accept();
        });
    }

    // The first Open of the program's life shows no dialog; tests of the dialog spend it.
    void spendFirstLibraryCall() {
        // The assertion makes sure the flag really cleared, so the next Open shows the dialog.
        form->MitemLoadMethodClick();
        ASSERT_FALSE(form->firstLibraryCall);
    }

    static void type(QWidget* w, int key, const QString& text = {}) {
        // Only a press is sent, synchronously and without modifiers; `text` is what the spin box's
        // line edit inserts.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
};

} // namespace

// Saving the same name twice replaces the index entry instead of adding a second one.
TEST_F(MethodWindow, saveTwice_asksToOverwriteAndKeepsOneEntryWithTheNewerDate) {
    startWithoutDetector();
    expectName("m1");
    form->MitemSaveMethodClick();
    ASSERT_EQ(entries().size(), 1u);
    const double first = entries()[0].date;
    EXPECT_EQ(form->methodSavePath, methods() + "m1.smf");
    EXPECT_TRUE(QFile::exists(methods() + "m1.smf"));

    // Waits up to 60000 ms until the clock's date has moved past the first save, so the second
    // date can be strictly later.
    ASSERT_TRUE(waitUntil([&] { return Clock::dateTimeNow() > first; }, 60000));
    // The saved path shows that ".smf" is appended to "m1", so typing the extension names the same
    // file.
    expectName("m1.smf"); // the same file as "m1"
    dialogs.expectMessage(MsgKind::Warning, LibraryOverwriteQuestion, ModalResult::OK,
                          mbOK | mbCancel);
    form->MitemSaveMethodClick();
    const auto after = entries();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].path, methods() + "m1.smf");
    EXPECT_GT(after[0].date, first);
    EXPECT_EQ(form->currentMethodPath, "untitled"); // saving does not load
}

// Dates in the libraries are the wall clock's at any time scale; only intervals run faster.
TEST_F(MethodWindow, libraryDate_isTheWallClockAtAnyTimeScale) {
    // At scale 1000 a tenth of a second of start-up counts as 100 s of scaled time, so a scaled
    // date would fall outside the wall-clock bracket checked below.
    Clock::setTimeScale(1000.0); // a tenth of a second of start-up is more than a minute
    startWithoutDetector();
    const double before = Clock::toDateTime(QDateTime::currentDateTime());
    expectName("m1");
    form->MitemSaveMethodClick();
    const double after = Clock::toDateTime(QDateTime::currentDateTime());
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_GE(entries()[0].date, before);
    EXPECT_LE(entries()[0].date, after);
}

// Cancelling the overwrite question reopens the name dialog with the same name, and rejecting it
// ends the save with the file untouched.
TEST_F(MethodWindow, declinedOverwrite_asksAgainAndWritesNothing) {
    startWithoutDetector();
    addMethod("m1.smf", "[ADovrel]\r\nGain=0\r\n");
    dialogs.expectMessage(MsgKind::Warning, LibraryOverwriteQuestion, ModalResult::Cancel);
    expectName("m1");
    QString shownAgain;
    // Second name dialog: it records the text shown after the Cancel, then gives up.
    modals.expect<TDlgSaveFile>([&](TDlgSaveFile& d) {
        shownAgain = d.Edit1->text();
        d.reject();
    });
    form->MitemSaveMethodClick();
    EXPECT_EQ(shownAgain, "m1");
    // Gain still reads 0 and no scale section appears, so nothing was written over the existing
    // file.
    EXPECT_EQ(IniFile(methods() + "m1.smf").readInteger("ADovrel", "Gain", -1), 0);
    EXPECT_FALSE(IniFile(methods() + "m1.smf").sectionExists("Scale_Settings"));
}

TEST_F(MethodWindow, invalidNames_warnWithTheExactTextAndKeepTheName) {
    startWithoutDetector();
    // Covers each forbidden character and the empty name; every one must be refused.
    const QStringList invalid = {"a,b", "x;y", "p=q", "c:d", "s/t", "u\\v", "w*", "?", ""};
    QStringList shownTexts;
    expectName(invalid[0]);
    // For each invalid name the warning quotes it exactly, and the dialog then reopens still
    // showing it. The handler records that text and types the next name; the last one types
    // "good".
    for (int i = 0; i < invalid.size(); ++i) {
        dialogs.expectMessage(MsgKind::Warning, invalid[i] + " is not a valid filename",
                              ModalResult::OK, mbOK);
        const QString next = i + 1 < invalid.size() ? invalid[i + 1] : QString("good");
        // `next` is captured by value because it changes on each pass; `shownTexts` lives until
        // the end of the test.
        modals.expect<TDlgSaveFile>([&shownTexts, next](TDlgSaveFile& d) {
            shownTexts << d.Edit1->text();
            d.Edit1->setText(next);
            d.accept();
        });
    }
    form->MitemSaveMethodClick();
    EXPECT_EQ(shownTexts, invalid);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].path, methods() + "good.smf");
}

// With the unusable model, initialisation fails with an error message, and `firstLibraryCall`
// stays set.
TEST_F(MethodWindow, afterAFailedInitialisation_firstOpenShowsNoDialogTheSecondDoes) {
    addMethod("m1.smf", "[ADovrel]\r\nGain=0\r\n");
    writeSimulatorSettings();
    dialogs.expectMessage(MsgKind::Error, "Instrument cannot be used in this application",
                          ModalResult::OK);
    startInitialised(Model::Unusable);
    ASSERT_TRUE(form->firstLibraryCall);

    // This first Open shows no window and loads nothing.
    form->MitemLoadMethodClick();
    EXPECT_EQ(modals.shown(), 0);
    EXPECT_EQ(form->currentMethodPath, "untitled");

    int listed = -1;
    // The second Open lists the single entry; Cancel leaves "untitled" as the current method.
    modals.expect<TDlgOpenFile>([&](TDlgOpenFile& d) {
        listed = d.ListBox1->count();
        d.CancelBtn->click();
    });
    form->MitemLoadMethodClick();
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(form->currentMethodPath, "untitled");
}

// The file's FilterFactor of 9 is ignored: the setting stays 1, while gain, mode, pump and
// analysis time are taken.
TEST_F(MethodWindow, openMethod_readsItsSettingsButNotTheFilterFactor) {
    addMethod("m2.smf", "[ADovrel]\r\nGain=3\r\nMode=1\r\nPump1=40\r\nAnalysisTime=25\r\n"
                        "FilterFactor=9\r\n[Notes]\r\nNotes=A#~B\r\n");
    startWithoutDetector();
    spendFirstLibraryCall();
    modals.expect<TDlgOpenFile>([](TDlgOpenFile& d) {
        d.ListBox1->setCurrentRow(0);
        d.OKBtn->click();
    });
    // Cancel here declines sending the settings, yet the panel and settings still show the loaded
    // values.
    dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel,
                          mbOK | mbCancel);
    form->MitemLoadMethodClick();

    EXPECT_EQ(form->currentMethodPath, methods() + "m2.smf");
    EXPECT_EQ(form->panel().Gain(), 3);
    EXPECT_EQ(form->panel().Mode(), 1);
    EXPECT_EQ(form->panel().Pump1(), 40);
    EXPECT_EQ(form->settings.analysisTime, 25);
    EXPECT_EQ(form->frmMethod->ebxAnalysisTime->value(), 25);
    EXPECT_EQ(form->settings.filterFactor, 1);
    // Loading marks the applied settings unknown, so the next Apply sends everything.
    EXPECT_EQ(form->settings.applied(ADovrel_HPLC).Gain, -1);

    // Notes come back as two lines; what is typed is stored encoded, a "#" included.
    QString shown;
    // The stored "A#~B" is shown as two lines, so "#~" stands for a line break. Typed "X\nY#Z" is
    // stored as "X#~Y#Z", keeping the plain "#".
    modals.expect<TDlgNotes>([&](TDlgNotes& d) {
        shown = d.Memo1->toPlainText();
        d.Memo1->setPlainText("X\nY#Z");
        d.findChild<QPushButton*>("btnClose")->click();
    });
    form->btnMainNotesClick();
    EXPECT_EQ(shown, "A\nB");
    const IniFile method(methods() + "m2.smf");
    EXPECT_EQ(method.readString("Notes", "Notes", ""), "X#~Y#Z");
    // Saving notes rewrites the instrument section from the panel.
    EXPECT_EQ(method.readInteger("ADovrel", "Pump1", -1), 40);
}

// A method loaded while the active chromatogram window holds points asks before it changes that
// window's scale: OK sets it there, "Open New Window" sets it on a new window, Cancel nowhere.
TEST_F(MethodWindow, openMethodOverAChromatogramWithPoints_asksWhereTheScaleGoes) {
    // Each case gives the scale dialog's button, whether the old window gets the 5..55 scale and
    // whether a new window opens.
    const struct {
        const char* button;
        bool onTheOldWindow;
        bool newWindow;
    } cases[] = {
        {"OKBtn", true, false}, {"btnOpenNewWindow", false, true}, {"CancelBtn", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Removing the index and adding again leaves exactly one entry, so row 0 is always
        // "scaled.smf".
        QFile::remove(methods() + "Method.lib");
        addMethod("scaled.smf", "[ADovrel]\r\nGain=1\r\n[Scale_Settings]\r\n"
                                "MinimumYasValue=5\r\nMaximumYasValue=55\r\n");
        startWithoutDetector();
        spendFirstLibraryCall();
        TGraphForm* old = form->New();
        // Ten live points make the chart hold data, which is what brings up the scale question.
        // The 0..300 axis lets an unchanged window be told apart.
        for (int i = 0; i < 10; ++i)
            old->addLivePoint(i / 10.0, 200.0 + i);
        old->Chart1->leftAxis().setMinMax(0, 300);
        const int children = form->mdiArea->subWindowList().size();
        const int modalsBefore = modals.shown();

        modals.expect<TDlgOpenFile>([](TDlgOpenFile& d) {
            d.ListBox1->setCurrentRow(0);
            d.OKBtn->click();
        });
        dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel,
                              mbOK | mbCancel);
        QString explanation;
        modals.expect<TDlgSetScale>([&](TDlgSetScale& d) {
            explanation = d.lblExplanation->text();
            d.findChild<QPushButton*>(c.button)->click();
        });
        form->MitemLoadMethodClick();
        dialogs.verify();
        // The open dialog and the scale dialog make two modals.
        EXPECT_EQ(modals.shown(), modalsBefore + 2);
        EXPECT_EQ(explanation, "The scale-settings of this method will be set\r\n in the current "
                               "active chromatogram-window !!");

        EXPECT_EQ(form->mdiArea->subWindowList().size(), children + (c.newWindow ? 1 : 0));
        const ChartAxis& y = old->Chart1->leftAxis();
        // OK moves the old axis to 5..55; otherwise it keeps 0..300.
        EXPECT_EQ(y.minimum(), c.onTheOldWindow ? 5.0 : 0.0);
        EXPECT_EQ(y.maximum(), c.onTheOldWindow ? 55.0 : 300.0);
        if (c.newWindow) {
            // The new window is the active one and carries the method's scale.
            TGraphForm* fresh = form->activeGraphForm();
            ASSERT_NE(fresh, old);
            EXPECT_EQ(fresh->Chart1->leftAxis().minimum(), 5.0);
            EXPECT_EQ(fresh->Chart1->leftAxis().maximum(), 55.0);
        }
        // Drops the form so the next pass starts a fresh one.
        form.reset();
    }
}

// Unreadable or empty values fall back to the defaults: gain 2, pump 0, analysis time 15,
// automatic X minimum off.
TEST_F(MethodWindow, methodWithBadValues_loadsTheDefaults) {
    addMethod("bad.smf", "[ADovrel]\r\nGain=abc\r\nPump1=\r\nAnalysisTime=x15\r\n"
                         "[Scale_Settings]\r\nMinimumAutoXas=maybe\r\n");
    startWithoutDetector();
    spendFirstLibraryCall();
    modals.expect<TDlgOpenFile>([](TDlgOpenFile& d) {
        d.ListBox1->setCurrentRow(0);
        d.OKBtn->click();
    });
    dialogs.expectMessage(MsgKind::Confirmation, "Apply Settings Now ?", ModalResult::Cancel);
    form->MitemLoadMethodClick();
    EXPECT_EQ(form->panel().Gain(), 2);
    EXPECT_EQ(form->panel().Pump1(), 0);
    EXPECT_EQ(form->settings.analysisTime, 15);
    EXPECT_FALSE(form->settings.scale.minimumAutoX);
}

TEST_F(MethodWindow, damagedIndex_listsItsWholeEntriesAndLeavesTheFileAlone) {
    addMethod("m1.smf", "[ADovrel]\r\n");
    QFile index(methods() + "Method.lib");
    ASSERT_TRUE(index.open(QIODevice::Append));
    // Rubbish appended after one whole record must neither be listed nor trimmed away.
    index.write(QByteArray(70, '\xff')); // half a record of rubbish
    index.close();
    const qint64 size = QFileInfo(index).size();

    startWithoutDetector();
    spendFirstLibraryCall();
    int listed = -1;
    modals.expect<TDlgOpenFile>([&](TDlgOpenFile& d) {
        listed = d.ListBox1->count();
        d.CancelBtn->click();
    });
    form->MitemLoadMethodClick();
    EXPECT_EQ(listed, 1);
    // Listing the library leaves the index file byte for byte the same size.
    EXPECT_EQ(QFileInfo(index).size(), size);
}

TEST_F(MethodWindow, libraryDialog_addListsOnceAndDeleteRemovesEntryAndFile) {
    // The file exists but is not listed, and no index exists yet.
    writeFile("Methods/m3.smf", "[ADovrel]\r\n");
    startWithoutDetector();
    // The missing index is reported once when the first call is spent and again when the dialog
    // opens.
    dialogs.expectMessage(MsgKind::Warning,
                          ".lib-file does not exist, there are currently no methods saved",
                          ModalResult::OK);
    spendFirstLibraryCall();

    dialogs.expectMessage(MsgKind::Warning,
                          ".lib-file does not exist, there are currently no methods saved",
                          ModalResult::OK);
    // One file choice for each Add click, both picking the same file.
    dialogs.expectOpenFile(methods() + "m3.smf");
    dialogs.expectOpenFile(methods() + "m3.smf");
    // The two Adds bring up the overwrite question and the notice that the method is already
    // listed; the list still shows a single line.
    dialogs.expectMessage(MsgKind::Warning, LibraryOverwriteQuestion, ModalResult::OK);
    dialogs.expectMessage(MsgKind::Plain, "The method selected already exists in the library",
                          ModalResult::OK);
    dialogs.expectMessage(MsgKind::Confirmation,
                          "Delete the following file?\r\n" + methods() + "m3.smf", ModalResult::Yes,
                          mbYes | mbNo);
    QStringList lines;
    modals.expect<TDlgOpenFile>([&](TDlgOpenFile& d) {
        d.btnAdd->click();
        d.btnAdd->click(); // the same file again
        for (int i = 0; i < d.ListBox1->count(); ++i)
            lines << d.ListBox1->item(i)->text();
        d.ListBox1->setCurrentRow(0);
        d.btnDelete->click();
        EXPECT_EQ(d.ListBox1->count(), 0);
        d.CancelBtn->click();
    });
    form->MitemLoadMethodClick();

    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("m3.smf,"));
    EXPECT_TRUE(lines[0].endsWith("," + methods() + "m3.smf"));
    EXPECT_FALSE(QFile::exists(methods() + "m3.smf"));
    const auto after = entries();
    ASSERT_EQ(after.size(), 1u);
    // The index keeps one 140-byte record blanked in place, path " " and type -1, rather than
    // shrinking.
    EXPECT_EQ(after[0].path, " ");
    EXPECT_EQ(after[0].instrumentType, -1);
    EXPECT_EQ(QFileInfo(methods() + "Method.lib").size(), 140);
}

TEST_F(MethodWindow, notesWithoutAMethod_refused) {
    startWithoutDetector();
    // Notes need a loaded method; a fresh form has none.
    dialogs.expectMessage(MsgKind::Error, "No method loaded!", ModalResult::OK, mbOK);
    form->btnMainNotesClick();
}

TEST_F(MethodWindow, filterFactorEdit_heldWithin1To64AndTypingCannotPassIt) {
    startWithoutDetector();
    QSpinBox* edit = form->frmMethod->speFilter;
    // The edit is enabled so it takes input here.
    edit->setEnabled(true);
    const struct {
        int set;
        int held;
    } cases[] = {{70, 64}, {0, 1}, {64, 64}, {6, 6}};
    for (const auto& c : cases) {
        edit->setValue(c.set);
        EXPECT_EQ(edit->value(), c.held) << c.set;
        EXPECT_EQ(form->settings.filterFactor, c.held) << c.set;
    }
    auto* text = edit->findChild<QLineEdit*>();
    // With no selection and the cursor after "6", typed keys append instead of replacing.
    text->deselect();
    text->end(false);
    type(edit, Qt::Key_5, "5"); // 65 would pass 64
    EXPECT_EQ(edit->value(), 6);
    // Letters are refused, and the value stays at 6.
    type(edit, Qt::Key_A, "a");
    EXPECT_EQ(edit->value(), 6);
    // "63" is within range, so it is accepted and passed to the settings.
    type(edit, Qt::Key_3, "3");
    EXPECT_EQ(edit->value(), 63);
    EXPECT_EQ(form->settings.filterFactor, 63);
}

TEST_F(MethodWindow, analysisTimeEdit_takesEffectOnEnterOnly) {
    startWithoutDetector();
    QSpinBox* edit = form->frmMethod->ebxAnalysisTime;
    edit->setEnabled(true);
    // Setting the value alone leaves the settings at the default 15.
    edit->setValue(30);
    EXPECT_EQ(form->settings.analysisTime, 15);
    type(edit, Qt::Key_Return, "\r");
    EXPECT_EQ(form->settings.analysisTime, 30);
    // Enter also restarts the analysis timer: 30 min is 1,800,000 ms, scaled by the clock's time
    // scale.
    EXPECT_EQ(form->AnalysisTimeTimer.interval(), Clock::scaledMs(30 * 60000));
    EXPECT_EQ(form->settings.applied(ADovrel_HPLC).AnalysisTime, 30);
}

// With auto-apply on, panel changes go straight out; off, Apply must be pressed.
TEST_F(MethodWindow, autoApplyBox_switchesBetweenPanelButtonsAndApply) {
    startWithoutDetector();
    QCheckBox* box = form->frmMethod->cbxAutoApply;
    ASSERT_TRUE(box->isChecked());
    // Unchecking stops direct applying and enables both the Apply button and its menu item.
    box->click();
    EXPECT_FALSE(form->panel().ApplySettingsDirect());
    EXPECT_TRUE(form->btnApplySettings->isEnabled());
    EXPECT_TRUE(form->MitemApplySettings->isEnabled());
    // Checking again restores direct applying and disables the button.
    box->click();
    EXPECT_TRUE(form->panel().ApplySettingsDirect());
    EXPECT_FALSE(form->btnApplySettings->isEnabled());
}

/*
 * Drives the main window through `MainWindowRig` in a temporary program folder. Each modal dialog
 * is answered by a lambda queued with `modals.expect<T>`, and each message box by an answer queued
 * with `dialogs.expectMessage`. The tests cover the start-up dialog and its name checks; new,
 * open, save, save-as and close with the save question; the save buttons, menu and pages; and the
 * progress dialog. Outcomes are checked on disk as well as in the window, through the listed
 * standards and files under "Projects". A recording page checks which notifications the window
 * sends its page contents, and in what order.
 */
#include "MainWindowRig.h"
#include "ProjectTab.h"
#include "TConfigFrm.h"
#include "TNewProjectFrm.h"
#include "TOpenProjectFrm.h"
#include "TProgressFrm.h"
#include "TSaveProjectAsFrm.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <sys/stat.h>

namespace {

using orvi::ModalResult;
using orvi::MsgKind;

// The panel texts are compared exactly, line break included.
const QString SaveQuestion = QStringLiteral("Do you want to save changes to the project?");
const QString BlankName =
    QStringLiteral("The name field cannot be left blank.\nPlease enter a new project name.");
const QString ExistingName =
    QStringLiteral("A project already exists with the given name.\nPlease enter a new project "
                   "name.");

// Types text key by key, as a user does, so that the field's validator sees every key.
void typeText(QWidget& field, const QString& text) {
    // Each character goes through a key press with key code 0 and its text, so the field's
    // validator judges it the way it judges typing.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &press);
    }
}

using MainWindowTest = MainWindowRig;

// With no saved projects the recent list is empty and Reopen is disabled. Rejecting the dialog
// must create no "Projects" folder and leave the bare title.
TEST_F(MainWindowTest, ClosingTheStartupDialogEndsWithoutCreatingAnything) {
    create();
    modals.expect<TProjectFrm>([](TProjectFrm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "ORVI Calc Project");
        EXPECT_EQ(dialog.p_Recent->count(), 0);
        EXPECT_FALSE(dialog.p_Reopen->isEnabled());
        EXPECT_EQ(dialog.p_Method->currentText(), "Not Specified (Numbered)");
        dialog.reject();
    });
    EXPECT_FALSE(main->RunStartupDialog());
    EXPECT_FALSE(QDir(folder + "Projects").exists());
    EXPECT_EQ(main->windowTitle(), "ORVI Calc");
}

// "Soil" is saved first so that its name already exists. Both refusals keep the dialog open with
// the name panel showing.
TEST_F(MainWindowTest, StartupNameCheckKeepsTheDialogOpenUntilANewNameIsGiven) {
    writeSavedProject("Soil", {});
    create();
    modals.expect<TProjectFrm>([](TProjectFrm& dialog) {
        const struct {
            QString name;
            QString panel;
        } refused[] = {{"", BlankName}, {"Soil", ExistingName}};
        for (const auto& c : refused) {
            dialog.NameEdit().setText(c.name);
            dialog.p_Create->click();
            EXPECT_TRUE(dialog.isVisible()) << c.name.toStdString();
            EXPECT_TRUE(dialog.NamePanel().isVisible()) << c.name.toStdString();
            EXPECT_EQ(dialog.NamePanel().text(), c.panel) << c.name.toStdString();
        }
        // The characters a folder name cannot hold are refused as they are typed.
        dialog.NameEdit().clear();
        // The quote, asterisk, slash, colon, angle brackets, question mark, backslash and bar are
        // each dropped as typed, while spaces survive.
        typeText(dialog.NameEdit(), "Riv\"e*r/: <W>a?t\\e|r");
        EXPECT_EQ(dialog.NameEdit().text(), "River Water");
        // `insert` bypasses key events. The expected text shows the whole insertion refused, the
        // letters "Tab" included, not just the tab character.
        dialog.NameEdit().insert("\tTab");
        EXPECT_EQ(dialog.NameEdit().text(), "River Water") << "pasted control characters";
        // Method index 2 must map to pmSelenium, which is checked below.
        dialog.p_Method->setCurrentIndex(2);
        dialog.p_Create->click();
    });
    ASSERT_TRUE(main->RunStartupDialog());
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: River Water");
    EXPECT_TRUE(QDir(folder + "Projects/River Water/Standards").exists());
    EXPECT_TRUE(QDir(folder + "Projects/River Water/Samples").exists());
    EXPECT_EQ(main->project().ProjectMethod, pmSelenium);
    EXPECT_TRUE(main->project().ProjectIsNew);
}

// A 120-character name is cut to 100, and the folder is created under the same cut name, so the
// project and its folder always match.
TEST_F(MainWindowTest, ProjectNamesAreNeverCutAwayFromTheirFolder) {
    create();
    modals.expect<TProjectFrm>([](TProjectFrm& dialog) {
        dialog.NameEdit().setText(QString(120, 'x'));
        dialog.p_Create->click();
    });
    ASSERT_TRUE(main->RunStartupDialog());
    EXPECT_EQ(main->project().ProjectName, QString(100, 'x'));
    EXPECT_TRUE(QDir(ProjectFolder(folder, QString(100, 'x')) + "Standards").exists());
}

// The "Standards=5" setting gives the reopened project room for its two standards. Clicking Reopen
// with nothing selected keeps the dialog open. A freshly opened project is unmodified, with saving
// disabled.
TEST_F(MainWindowTest, ReopenNeedsASelectionThenOpensTheProject) {
    writeSavedProject("Alpha", {"A1.sgf"});
    writeSavedProject("Beta", {"B1.sgf", "B2.sgf"});
    writeSettings("[Length]\r\nStandards=5\r\n");
    create();
    modals.expect<TProjectFrm>([](TProjectFrm& dialog) {
        EXPECT_TRUE(dialog.p_Reopen->isEnabled());
        ASSERT_EQ(dialog.p_Recent->count(), 2);
        dialog.p_Reopen->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.p_Recent->setCurrentRow(1);
        dialog.p_Reopen->click();
    });
    ASSERT_TRUE(main->RunStartupDialog());
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Beta");
    EXPECT_EQ(main->project().StandardCount, 2);
    EXPECT_FALSE(main->project().Modified);
    EXPECT_FALSE(main->SaveProject->isEnabled());
}

// Nothing has been added to "First", so neither New nor Open asks the save question. The empty
// folder of the never-saved project is kept, not deleted.
TEST_F(MainWindowTest, NewAndOpenAskNothingWhileNoStandardOrSampleIsOpen) {
    writeSavedProject("Saved", {});
    startNew("First");
    modals.expect<TNewProjectFrm>([](TNewProjectFrm& dialog) {
        dialog.NameEdit().setText("Second");
        // The combo index is set straight from the method value, so the two orders must agree.
        dialog.np_Method->setCurrentIndex(pmMercury);
        dialog.np_Create->click();
    });
    main->NewProject1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Second");
    EXPECT_EQ(main->project().ProjectMethod, pmMercury);
    EXPECT_TRUE(main->project().ProjectIsNew);
    EXPECT_TRUE(QDir(folder + "Projects/First").exists()) << "the empty folder stays";

    modals.expect<TOpenProjectFrm>([](TOpenProjectFrm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open Project");
        const auto items = dialog.op_Projects->findItems("Saved", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.op_Open->click();
        EXPECT_TRUE(dialog.isVisible()) << "nothing selected yet";
        dialog.op_Projects->setCurrentItem(items.front());
        dialog.op_Open->click();
    });
    main->OpenProject1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Saved");
    EXPECT_TRUE(QDir(folder + "Projects/Second").exists());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Answering No for a project that was never saved removes its whole folder before the other
// project opens.
TEST_F(MainWindowTest, NeverSavedProjectLeftWithNoIsDeleted) {
    writeSavedProject("Saved", {"S1.sgf"});
    startNew("Fresh");
    addStandard("Std1.sgf");
    // This question must offer Yes, No and Cancel.
    dialogs.expectMessage(MsgKind::Confirmation, SaveQuestion, ModalResult::No,
                          orvi::mbYes | orvi::mbNo | orvi::mbCancel);
    modals.expect<TOpenProjectFrm>([](TOpenProjectFrm& dialog) {
        dialog.op_Projects->setCurrentItem(
            dialog.op_Projects->findItems("Saved", Qt::MatchExactly).front());
        dialog.op_Open->click();
    });
    main->OpenProject1Click();
    EXPECT_FALSE(QDir(folder + "Projects/Fresh").exists());
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Saved");
    EXPECT_EQ(main->project().StandardCount, 1);
}

// The No answer reverts only once the open goes ahead. Cancelling the open dialog afterwards
// leaves S2 on disk and the project still modified.
TEST_F(MainWindowTest, CancelledOpenAfterNoLosesNothing) {
    writeSavedProject("Saved", {"S1.sgf"});
    writeSettings("[Length]\r\nStandards=3\r\n");
    startWith("Saved");
    addStandard("S2.sgf");
    dialogs.expectMessage(MsgKind::Confirmation, SaveQuestion, ModalResult::No);
    modals.expect<TOpenProjectFrm>([](TOpenProjectFrm& dialog) { dialog.op_Cancel->click(); });
    main->OpenProject1Click();
    EXPECT_TRUE(standardFileExists("Saved", "S2.sgf"));
    EXPECT_EQ(main->project().StandardCount, 2);
    EXPECT_TRUE(main->project().Modified);
    EXPECT_TRUE(main->SaveProject->isEnabled());
}

// Each case starts from a fresh "Projects" folder. S1 is removed and S2 added, so each answer can
// be told apart by the list file and both standard files.
TEST_F(MainWindowTest, ClosingAModifiedProjectFollowsTheAnswer) {
    const struct {
        const char* name;
        ModalResult answer;
        bool closes;
        QStringList listed;   // Calibration.sc afterwards
        bool addedFileStays;  // the standard added since the save
        bool removedFileBack; // S1.sgf, removed since the save, under its own name
    } cases[] = {
        {"Yes saves", ModalResult::Yes, true, {"S2.sgf"}, true, false},
        {"No reverts", ModalResult::No, true, {"S1.sgf"}, false, true},
        {"Cancel stays", ModalResult::Cancel, false, {"S1.sgf"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder + "Projects").removeRecursively();
        writeSavedProject("Saved", {"S1.sgf"});
        writeSettings("[Length]\r\nStandards=3\r\n");
        startWith("Saved");
        // S1 removed as the page removes it, then S2 added.
        Project& project = main->project();
        // The removed file goes to a working copy, as the page does it, which is why No can bring
        // S1 back under its own name.
        ASSERT_TRUE(MoveToWorkingCopy(StandardsFolder(project), "S1.sgf", true));
        project.RemoveStandardEntry(0);
        addStandard("S2.sgf");
        main->show();
        dialogs.expectMessage(MsgKind::Confirmation, SaveQuestion, c.answer);
        EXPECT_EQ(main->close(), c.closes);
        EXPECT_EQ(listedStandards("Saved"), c.listed);
        EXPECT_EQ(standardFileExists("Saved", "S2.sgf"), c.addedFileStays);
        EXPECT_EQ(standardFileExists("Saved", "S1.sgf"), c.removedFileBack);
        // Every queued answer must have been used before the window is dropped for the next case.
        dialogs.verify();
        main.reset();
    }
}

// Save As refuses an existing name on its panel and stays open. The old project keeps its saved
// state (S1 only, no S2 file), while the new one gets both standards and starts unmodified.
TEST_F(MainWindowTest, SaveAsLeavesTheOldProjectAsLastSaved) {
    writeSavedProject("Old", {"S1.sgf"});
    writeSettings("[Length]\r\nStandards=3\r\n");
    startWith("Old");
    addStandard("S2.sgf");
    modals.expect<TSaveProjectAsFrm>([](TSaveProjectAsFrm& dialog) {
        dialog.NameEdit().setText("Old");
        dialog.sa_Save->click();
        EXPECT_EQ(dialog.NamePanel().text(), ExistingName);
        dialog.NameEdit().setText("New");
        dialog.sa_Save->click();
    });
    main->SaveProjectAs1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: New");
    EXPECT_EQ(listedStandards("Old"), QStringList{"S1.sgf"});
    EXPECT_FALSE(standardFileExists("Old", "S2.sgf"));
    EXPECT_EQ(listedStandards("New"), (QStringList{"S1.sgf", "S2.sgf"}));
    EXPECT_TRUE(standardFileExists("New", "S2.sgf"));
    EXPECT_FALSE(main->project().Modified);
    EXPECT_FALSE(main->SaveProject->isEnabled());
}

TEST_F(MainWindowTest, FailedCopyOfSaveAsChangesNothing) {
    writeSavedProject("Old", {"S1.sgf"});
    writeSettings("[Length]\r\nStandards=3\r\n");
    startWith("Old");
    addStandard("S2.sgf");
    // A named pipe in the project folder is no file a copy can take.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ProjectFolder(folder, "Old") + "pipe").constData(), 0600),
              0);
    dialogs.expectMessage(MsgKind::Error, "Could not copy the project directory.", ModalResult::OK,
                          orvi::mbOK);
    modals.expect<TSaveProjectAsFrm>([](TSaveProjectAsFrm& dialog) {
        dialog.NameEdit().setText("New");
        dialog.sa_Save->click();
    });
    main->SaveProjectAs1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Old");
    EXPECT_EQ(main->project().ProjectName, "Old");
    EXPECT_TRUE(main->project().Modified);
    EXPECT_TRUE(standardFileExists("Old", "S2.sgf"));
    EXPECT_EQ(listedStandards("Old"), QStringList{"S1.sgf"});
    EXPECT_FALSE(QDir(ProjectFolder(folder, "New")).exists()) << "no half copy is left";
}

// Cancelling must leave "Old" as the only project folder.
TEST_F(MainWindowTest, SaveAsCancelledChangesNothing) {
    writeSavedProject("Old", {"S1.sgf"});
    writeSettings("[Length]\r\nStandards=3\r\n");
    startWith("Old");
    addStandard("S2.sgf");
    modals.expect<TSaveProjectAsFrm>([](TSaveProjectAsFrm& dialog) { dialog.sa_Cancel->click(); });
    main->SaveProjectAs1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Old");
    EXPECT_TRUE(standardFileExists("Old", "S2.sgf"));
    EXPECT_TRUE(main->project().Modified);
    EXPECT_EQ(QDir(folder + "Projects").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Old"});
}

// The three page save buttons are found by object name. They must follow `SetModified` both ways,
// together with the menu action.
TEST_F(MainWindowTest, SaveButtonsFollowModified) {
    startNew("Fresh");
    const QList<QWidget*> saves = {main->findChild<QWidget*>("s_TBtnSave"),
                                   main->findChild<QWidget*>("c_TBtnSave"),
                                   main->findChild<QWidget*>("a_TBtnSave")};
    for (bool modified : {true, false}) {
        main->SetModified(modified);
        EXPECT_EQ(main->SaveProject->isEnabled(), modified);
        for (QWidget* save : saves) {
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->isEnabled(), modified);
        }
    }
}

// The page tabs, the default page, the minimum size and the menu texts are fixed here.
TEST_F(MainWindowTest, MenuAndPages) {
    create();
    const QStringList pages = {"Calibration Standards", "Calibration", "Analysis"};
    ASSERT_EQ(main->PageControl1->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(main->PageControl1->tabText(i), pages[i]);
    EXPECT_EQ(main->PageControl1->currentWidget(), main->TabStandards);
    EXPECT_EQ(main->minimumSize(), QSize(800, 569));
    const struct {
        QAction* item;
        QString text;
    } items[] = {{main->NewProject1, "New Project"},
                 {main->OpenProject1, "Open Project"},
                 {main->SaveProject, "Save Project"},
                 {main->SaveProjectAs1, "Save Project As"},
                 {main->Exit1, "Exit"},
                 {main->Configuration1, "Settings"},
                 {main->LocateGraphs, "Locate Graphs Directory"}};
    for (const auto& i : items)
        EXPECT_EQ(i.item->text(), i.text);
}

// A directory at the new list file's path makes the save fail. After Yes and the error, the window
// must stay open, still modified, with the saved list unchanged.
TEST_F(MainWindowTest, AProjectThatCannotBeSavedIsNotLeft) {
    writeSavedProject("Soil", {"S1.sgf"});
    writeSettings("[Length]\r\nStandards=3\r\n");
    startWith("Soil");
    addStandard("S2.sgf");
    // A folder where the new list file would be written makes the save fail.
    ASSERT_TRUE(QDir().mkpath(ProjectFolder(folder, "Soil") + "Calibration.sc.~new"));
    main->show();
    dialogs.expectMessage(MsgKind::Confirmation, SaveQuestion, ModalResult::Yes);
    dialogs.expectMessageContaining(MsgKind::Error, "could not be saved", ModalResult::OK);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->project().Modified);
    EXPECT_TRUE(standardFileExists("Soil", "S2.sgf"));
    EXPECT_EQ(listedStandards("Soil"), QStringList{"S1.sgf"});
}

// Each step adds the whole share 100 / items, with integer division: 3 items give 33 per step (99
// after three), 7 items give 14 (28 after two), and 150 items give 0. Cancel hides the dialog and
// sets Cancelled; `Start` clears it.
TEST(ProgressFrm, EachItemAdvancesByAWholeShare) {
    const struct {
        int items;
        int steps;
        int value;
    } cases[] = {{3, 1, 33}, {3, 3, 99}, {4, 4, 100}, {7, 2, 28}, {150, 100, 0}};
    TProgressFrm progress;
    EXPECT_EQ(progress.windowTitle(), "Loading...");
    for (const auto& c : cases) {
        progress.Start(c.items);
        for (int i = 0; i < c.steps; ++i)
            progress.Step();
        EXPECT_EQ(progress.ProgressBar1->value(), c.value) << c.items << " items";
        EXPECT_FALSE(progress.Cancelled());
    }
    progress.btnCancel->click();
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.isVisible());
    progress.Start(2);
    EXPECT_FALSE(progress.Cancelled()) << "a new loop starts uncancelled";
}

// Page contents that record what the window asks of them.
class RecordingTab : public ProjectTab {
public:
    using ProjectTab::ProjectTab;
    // The log of notifications, in the order they arrive.
    QStringList calls;
    QToolBar* toolBar = nullptr;

    void ProjectCleared() override { calls << "cleared"; }
    void ProjectLoaded() override { calls << "loaded"; }
    void TabShown() override { calls << "shown"; }
    // Logging the species count shows that the new limits are already in the project when the page
    // is told.
    void LimitsChanged() override {
        calls << QStringLiteral("limits %1").arg(main_.project().Species.size());
    }
    void AddToolButtons(QToolBar& bar) override { toolBar = &bar; }
};

TEST_F(MainWindowTest, PageContentsFollowTheProjectAndThePages) {
    writeSavedProject("Soil", {"S1.sgf"});
    // The window is built by hand, without the processing tabs, so that these recording tabs fill
    // the pages. `SetTabContent` hands each tab its page's toolbar.
    main = std::make_unique<RestartCountingMain>(folder);
    auto* standards = new RecordingTab(*main);
    auto* calibration = new RecordingTab(*main);
    main->SetTabContent(main->TabStandards, standards);
    main->SetTabContent(main->TabCalibration, calibration);
    EXPECT_EQ(standards->toolBar, main->s_ToolBar);
    EXPECT_EQ(calibration->toolBar, main->c_ToolBar);
    EXPECT_EQ(main->TabContent(main->TabCalibration), calibration);
    EXPECT_EQ(main->TabContent(main->TabSamples), nullptr);

    modals.expect<TProjectFrm>([](TProjectFrm& dialog) {
        dialog.p_Recent->setCurrentRow(0);
        dialog.p_Reopen->click();
    });
    // After the reopen, both pages are cleared then loaded, and only the current page is also
    // shown.
    ASSERT_TRUE(main->RunStartupDialog());
    main->show();
    EXPECT_EQ(standards->calls, (QStringList{"cleared", "loaded", "shown"}));
    EXPECT_EQ(calibration->calls, (QStringList{"cleared", "loaded"}));

    standards->calls.clear();
    calibration->calls.clear();
    // Each page is told "shown" once when it becomes current. The samples page has no content and
    // is passed through without a notification.
    main->PageControl1->setCurrentWidget(main->TabCalibration);
    main->PageControl1->setCurrentWidget(main->TabSamples);
    main->PageControl1->setCurrentWidget(main->TabStandards);
    EXPECT_EQ(standards->calls, QStringList{"shown"});
    EXPECT_EQ(calibration->calls, QStringList{"shown"});

    standards->calls.clear();
    // Saving a species room of 3 must reach the page as a single limits notification.
    modals.expect<TConfigFrm>([](TConfigFrm& dialog) {
        dialog.SpinEdit1->setValue(3);
        dialog.btnSave->click();
    });
    main->Configuration1Click();
    EXPECT_EQ(standards->calls, QStringList{"limits 3"});
}

} // namespace

/*
 * Tests saving and loading the sequence grid of the autosampler window. They cover a new grid
 * written whole, Save As, New and Open through scripted file dialogs, damaged or foreign files
 * that must be refused, failed saves, and closing. Each test builds a FormRig, creates the form
 * and fills rows. Results are checked by comparing grid snapshots from before and after, or by
 * reading the file back with readSequenceFile.
 */
#include "FormRig.h"
#include "SequenceFile.h"
#include "SequenceTable.h"

using namespace orvi::autosampler;

namespace {

// An included sample row, in column order: file S1 at position 3 with Arsenic.smf, two runs,
// warnings not ignored, default.rly, type Sample.
const QStringList kRow{"Yes", "S1", "3", "Arsenic.smf", "2", "No", "default.rly", "Sample"};

// The grid's texts and images, for comparing a grid before and after.
orvi::GridCells snapshot(FormRig& rig) {
    // The result carries both the cell texts and the cell images, which the tests compare
    // separately.
    return rig.grid().contents();
}

TEST(SequenceFiles, initialGridIsSavedWholeWithHeadersAndRowNumbers) {
    FormRig rig;
    TForm1& form = rig.create();
    const QString path = rig.folder.path("Sequences/empty.asq");
    ASSERT_TRUE(form.SaveSequence(path));
    const QByteArray bytes = TempFolder::take(path);
    // A grid of 100 rows and 11 columns (the row number plus the ten headers below) gives one TPF0
    // record per cell, 1100, plus one for the grid's properties.
    EXPECT_EQ(bytes.count("TPF0"), 1 + 100 * 11);
    EXPECT_EQ(bytes.count("TGridPropIO"), 1);
    EXPECT_EQ(bytes.count("TGridCellIO"), 1100);
    for (const char* header : {"Status", "Include", "File Name", "Position", "Method", "Runs",
                               "Ignore Warning", "Relay File", "Type", "Sample Information"})
        EXPECT_TRUE(bytes.contains(QByteArray(1, char(qstrlen(header))) + header)) << header;
    // Row 99's number in column 0: Col 0, Row 99, Cell "99".
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("03436f6c0200") + "\x03Row\x02\x63" +
                               "\x04"
                               "Cell\x06\x02"
                               "99"));
    // Reading the file back must give the texts the grid holds now, and the save must also set the
    // remembered file name.
    const orvi::GridCells back = readSequenceFile(path);
    EXPECT_EQ(back.cells, snapshot(rig).cells);
    EXPECT_EQ(form.SequenceFileName, path);
}

// Save As, New and Open with their dialogs; a row's status image survives the round trip.
TEST(SequenceFiles, saveNewAndOpenKeepTheSequenceAndItsStatusImages) {
    FormRig rig;
    TForm1& form = rig.create();
    rig.fillRow(1, kRow);
    // Only five columns are filled, and the name holds non-ASCII characters that must survive the
    // round trip.
    rig.fillRow(2, {"No", QString::fromUtf8("Probe µ-Säure"), "7", "Selenium.smf", "1"});
    // A 300-character text is more than one length byte can count, yet it must come back whole.
    rig.grid().setCell(colSampleInformation, 2, QString(300, 'i'));
    form.SetRowStatus(1, kImageFinished);
    form.SetRowStatus(2, kImageAborted);
    const orvi::GridCells before = snapshot(rig);
    const QString path = rig.folder.path("Sequences/river.asq");

    // The scripted dialog answers with this path; the options it was shown are then read from the
    // last dialog recorded.
    rig.dialogs.expectSaveFile(path);
    EXPECT_EQ(form.btnSaveAsClick(), TForm1::SaveOutcome::Saved);
    const orvi::FileDialogOptions& save = rig.dialogs.shown().back().file;
    EXPECT_EQ(save.title, "Save current sequence As");
    EXPECT_EQ(save.filter, "Sequence file|*.asq");
    EXPECT_EQ(save.defaultSuffix, "asq");
    EXPECT_EQ(QDir(save.initialDir), QDir(rig.folder.path("Sequences")));

    // New offers the sequence for saving again; a cancel keeps it.
    rig.dialogs.expectSaveFile(std::nullopt);
    form.btnNewClick();
    EXPECT_EQ(rig.grid().cell(colFileName, 1), "S1");
    rig.dialogs.expectSaveFile(rig.folder.path("Sequences/copy.asq"));
    // The second New is given a file to save to, so it goes on to clear the grid. Texts and status
    // images are emptied (-1), headers and row numbers are restored, and no file name is
    // remembered.
    form.btnNewClick();
    EXPECT_EQ(rig.grid().cell(colFileName, 1), "");
    EXPECT_EQ(rig.grid().cellImage(colStatus, 1), -1);
    EXPECT_EQ(rig.grid().cell(colRuns, 0), "Runs");
    EXPECT_EQ(rig.grid().cell(colNumber, 2), "2");
    EXPECT_TRUE(form.SequenceFileName.isEmpty());

    // Opening river.asq must restore the texts and images saved before New, including row 2's
    // aborted status.
    rig.dialogs.expectOpenFile(path);
    form.btnOpenClick();
    const orvi::FileDialogOptions& open = rig.dialogs.shown().back().file;
    EXPECT_EQ(open.title, "Select sequence to load");
    EXPECT_EQ(open.filter, "Sequence Files|*.asq");
    EXPECT_EQ(open.defaultSuffix, "asq");
    const orvi::GridCells after = snapshot(rig);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.images, before.images);
    EXPECT_EQ(rig.grid().cellImage(colStatus, 2), kImageAborted);
    EXPECT_EQ(form.SequenceFileName, path);
}

// A damaged or foreign file changes nothing: the grid and the remembered name stay, so that
// closing cannot save a part of a sequence over the whole one.
TEST(SequenceFiles, damagedOrForeignFilesLeaveTheGridAndItsNameAlone) {
    FormRig rig;
    TForm1& form = rig.create();
    rig.fillRow(1, kRow);
    const QString good = rig.folder.path("Sequences/good.asq");
    ASSERT_TRUE(form.SaveSequence(good));
    const QByteArray bytes = TempFolder::take(good);

    // A well-formed stream in the same format, but for a 3 by 2 grid.
    orvi::GridCells small(3, 2);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"cut in half", bytes.left(bytes.size() / 2)},
        {"cut at a record", bytes.left(bytes.lastIndexOf("TPF0"))},
        {"empty", QByteArray()},
        {"text", "Position,Method\r\n1,Arsenic.smf\r\n"},
        {"unknown type byte", QByteArray(bytes).replace("\x08"
                                                        "ColCount\x02",
                                                        "\x08"
                                                        "ColCount\x0E")},
        {"a grid of another shape", orvi::writeGridCellStream(small)},
    };
    for (const Case& c : cases) {
        // Row 1 is edited first so that the grid differs from good.asq; a load that copied any
        // part of a file would show in the snapshot.
        rig.grid().setCell(colFileName, 1, "edited");
        const orvi::GridCells before = snapshot(rig);
        const QString path = rig.folder.put("Sequences/bad.asq", c.bytes);
        rig.dialogs.expectMessageContaining(orvi::MsgKind::Error, "bad.asq", orvi::ModalResult::OK);
        EXPECT_FALSE(form.LoadSequence(path)) << c.name;
        EXPECT_EQ(snapshot(rig).cells, before.cells) << c.name;
        // The name stays the one set by the earlier SaveSequence.
        EXPECT_EQ(form.SequenceFileName, good) << c.name;
        rig.dialogs.verify();
    }
}

TEST(SequenceFiles, failedSaveIsReportedAndChangesNothing) {
    FormRig rig;
    TForm1& form = rig.create();
    rig.fillRow(1, kRow);
    const QString good = rig.folder.path("Sequences/good.asq");
    ASSERT_TRUE(form.SaveSequence(good));
    // The folder does not exist, so the write fails. Save As reports Failed and keeps both the
    // remembered name and the grid.
    rig.dialogs.expectSaveFile(rig.folder.path("no such folder/x.asq"));
    rig.dialogs.expectMessageContaining(orvi::MsgKind::Error, "x.asq", orvi::ModalResult::OK);
    EXPECT_EQ(form.btnSaveAsClick(), TForm1::SaveOutcome::Failed);
    EXPECT_EQ(form.SequenceFileName, good);
    EXPECT_EQ(rig.grid().cell(colFileName, 1), "S1");
}

// Closing asks first; Yes saves the sequence silently to its file and sends the probe to the
// wash station. A sequence that cannot be saved keeps the window open.
TEST(SequenceFiles, closingAsksSavesAndWashes) {
    FormRig rig;
    // With the configuration written, InitialiseSampler finds the simulator and the sampler
    // becomes ready.
    rig.writeConfig(FormRig::config());
    TForm1& form = rig.create();
    form.InitialiseSampler();
    ASSERT_TRUE(form.SamplerReady);
    form.show();
    rig.fillRow(1, kRow);
    const QString path = rig.folder.path("Sequences/run.asq");
    ASSERT_TRUE(form.SaveSequence(path));
    // Row 2 is added after the save, so the file lacks S2 until a close saves it.
    rig.fillRow(2, {"Yes", "S2", "8", "Arsenic.smf", "1"});

    rig.dialogs.expectMessage(orvi::MsgKind::Confirmation,
                              "Are you sure you want to close this application",
                              orvi::ModalResult::No, orvi::mbYes | orvi::mbNo);
    // Answering No keeps the window open and leaves the file as it was, without row 2.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(readSequenceFile(path).cell(colFileName, 2), "");

    // Yes is answered, but the save to a missing folder fails with an error, and the window stays
    // open.
    form.SequenceFileName = rig.folder.path("no such folder/run.asq");
    rig.dialogs.expectMessage(orvi::MsgKind::Confirmation,
                              "Are you sure you want to close this application",
                              orvi::ModalResult::Yes);
    rig.dialogs.expectMessageContaining(orvi::MsgKind::Error, "run.asq", orvi::ModalResult::OK);
    EXPECT_FALSE(form.close());

    form.SequenceFileName = path;
    // The log is cleared so that only the commands of the closing itself, the trip to the wash
    // station, are compared.
    rig.sim->clearLog();
    rig.dialogs.expectMessage(orvi::MsgKind::Confirmation,
                              "Are you sure you want to close this application",
                              orvi::ModalResult::Yes);
    EXPECT_TRUE(form.close());
    // The successful close has saved row 2 to the file without any dialog.
    EXPECT_EQ(readSequenceFile(path).cell(colFileName, 2), "S2");
    EXPECT_EQ(rig.sim->commands(),
              (QByteArrayList{"move_z(0)", "move_sample(0,0)", "move_z(155)"}));
}

} // namespace

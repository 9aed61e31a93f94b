#include "MainWindowRig.h"
#include "TOpenProjectFrm.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <functional>

namespace {

using orvi::ModalResult;
using orvi::MsgKind;

// Every file below a folder with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

void appendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A record of "Calibration.sc": a length byte, then 255 bytes of name.
QByteArray listRecord(const QByteArray& name) {
    QByteArray record(256, '\0');
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    return record;
}

using OpenProjectErrorsTest = MainWindowRig;

// Faults in a saved project of the standard "Good.sgf" with one species: each is reported
// in an error box that names the file; the rest of the project opens and nothing on disk
// changes.
TEST_F(OpenProjectErrorsTest, FaultsAreReportedByFileAndTheRestOpens) {
    const struct {
        const char* name;
        std::function<void(const QString& project)> spoil;
        QString named; // part of the one message shown
        int standards;
        int species;
    } cases[] = {
        {"list file with a partial last record",
         [](const QString& p) { appendBytes(p + "Calibration.sc", QByteArray(10, 'x')); },
         "Calibration.sc", 1, 1},
        {"list file shorter than one record",
         [](const QString& p) { writeBytes(p + "Calibration.sc", QByteArray(100, '\0')); },
         "Calibration.sc", 0, 0},
        {"integration times of a wrong size",
         [](const QString& p) { appendBytes(p + "IntTimes.sc", QByteArray(30, '\0')); },
         "IntTimes.sc", 1, 1},
        {"name leaving the project folder",
         [](const QString& p) { appendBytes(p + "Calibration.sc", listRecord("../Escape.sgf")); },
         "\"../Escape.sgf\"", 1, 1},
        // A recording cut short keeps the points it holds (the acquisition program writes them
        // as it records); one cut before its first whole point has nothing to keep.
        {"chromatogram cut inside its first point",
         [](const QString& p) {
             writeChromatogram(p + "Standards/Cut.sgf", peakPoints());
             QFile(p + "Standards/Cut.sgf").resize(243 + 3);
             appendBytes(p + "Calibration.sc", listRecord("Cut.sgf"));
         },
         "Cut.sgf", 1, 1},
        {"not a chromatogram",
         [](const QString& p) {
             writeBytes(p + "Standards/Notes.sgf", "Run notes, not a chromatogram\r\n");
             appendBytes(p + "Calibration.sc", listRecord("Notes.sgf"));
         },
         "Notes.sgf", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder + "Projects").removeRecursively();
        writeSavedProject("Soil", {"Good.sgf"}, {}, 1);
        const QString project = ProjectFolder(folder, "Soil");
        c.spoil(project);
        const auto before = snapshot(project);

        orvi::ScriptedDialogs caseDialogs;
        caseDialogs.expectMessageContaining(MsgKind::Error, c.named, ModalResult::OK, orvi::mbOK);
        startWith("Soil");
        caseDialogs.verify();
        EXPECT_EQ(caseDialogs.messages().size(), 1)
            << caseDialogs.messages().join('|').toStdString();
        EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Soil");
        EXPECT_EQ(main->project().StandardCount, c.standards);
        EXPECT_EQ(main->project().SpeciesCount, c.species);
        EXPECT_EQ(snapshot(project), before);
        main.reset();
    }
}

// A project holding more than the maximums is refused; the open project stays open and the
// refused one is untouched on disk.
TEST_F(OpenProjectErrorsTest, ProjectBeyondTheMaximumsIsRefused) {
    writeSavedProject("Big", {"S1.sgf", "S2.sgf"});
    const auto before = snapshot(ProjectFolder(folder, "Big"));
    startNew("Small");
    dialogs.expectMessageContaining(MsgKind::Error, "\"Big\"", ModalResult::OK);
    modals.expect<TOpenProjectFrm>([](TOpenProjectFrm& dialog) {
        dialog.op_Projects->setCurrentItem(
            dialog.op_Projects->findItems("Big", Qt::MatchExactly).front());
        dialog.op_Open->click();
    });
    main->OpenProject1Click();
    EXPECT_EQ(main->windowTitle(), "ORVI Calc - Project: Small");
    EXPECT_TRUE(main->project().ProjectIsNew);
    EXPECT_EQ(snapshot(ProjectFolder(folder, "Big")), before);
}

} // namespace

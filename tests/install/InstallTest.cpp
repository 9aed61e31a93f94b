// The suite installed as a desktop application: `cmake --install` of this build into a
// temporary DESTDIR, the Debian package CPack makes of it, and the installed ORVICalc run at
// its prefix (a private mount namespace puts the DESTDIR tree there for the run only).
#include "Clock.h"
#include "IniFile.h"
#include "Library.h"
#include "ProjectFiles.h"
#include "ProjectModel.h"
#include "ResultCapture.h"
#include "SequenceFile.h"
#include "SequenceTable.h"
#include "TempFolder.h"
#include "XDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orvi;

namespace {

constexpr int kSafetyMs = 120000; // nominal; only keeps a broken program from hanging the run
const QString Prefix = QStringLiteral(ORVI_INSTALL_PREFIX);
const QStringList Programs{"ORVI", "PyroORVI", "AutoORVI", "ORVICalc"};
const QStringList Entries{"orvi", "pyroorvi", "autoorvi", "orvicalc"};

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

Finished run(const QString& program, const QStringList& args,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(kSafetyMs);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// One install of this build, shared by the tests of this program.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dest_ = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", dest_->path());
        const Finished install = run("cmake", {"--install", ORVI_BUILD_DIR, "--strip"}, env);
        ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
    }
    static void TearDownTestSuite() {
        delete dest_;
        dest_ = nullptr;
    }
    // A path below the prefix inside the DESTDIR tree.
    static QString staged(const QString& relative) {
        return dest_->path() + Prefix + '/' + relative;
    }
    static QTemporaryDir* dest_;
};
QTemporaryDir* Installed::dest_ = nullptr;

// Runs the program installed in the DESTDIR tree at the prefix it was built for, in a mount
// namespace of its own in which the tree's bin and share folders are the prefix's.
QProcess* startAtPrefix(const QString& stagedPrefix, const QString& program,
                        const QProcessEnvironment& env, const QStringList& args = {}) {
    auto* p = new QProcess;
    p->setProcessEnvironment(env);
    const QString script = QStringLiteral("mount --bind \"$1/bin\" \"$2/bin\" && "
                                          "mount --bind \"$1/share\" \"$2/share\" && "
                                          "prog=\"$2/bin/$3\"; shift 3; exec \"$prog\" \"$@\"");
    p->start("unshare", QStringList{"--mount", "--propagation", "private", "sh", "-c", script, "sh",
                                    stagedPrefix, Prefix, program} +
                            args);
    return p;
}

// Waits until done(); the conditions ask other processes, so a timer wakes the wait to ask
// again.
bool eventually(const std::function<bool()>& done) {
    QTimer wake;
    wake.start(100);
    return waitUntil(done, kSafetyMs);
}

// Closing the start-up dialog ends the program; a key pressed before the new window takes the
// focus is lost, so the key is pressed until the program has ended.
bool closeStartupDialog(const XDisplay& display, QProcess& calc) {
    return eventually([&] {
        display.keys({"Escape"});
        return calc.state() == QProcess::NotRunning;
    });
}

// Starts a program and waits until its window `title` shows; null when it ended first. A
// program that could not connect to the display, before any of its own code ran, is started
// again: that came from the server resetting after its last client (now started with
// -noreset), and a test of the install is not the place to fail for it.
std::unique_ptr<QProcess> startShowing(const XDisplay& display, const QString& title,
                                       const std::function<QProcess*()>& start) {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<QProcess> program(start());
        EXPECT_TRUE(eventually([&] {
            return display.visible(title) == 1 || program->state() == QProcess::NotRunning;
        }));
        if (program->state() == QProcess::Running)
            return program;
        const QString error = QString::fromUtf8(program->readAllStandardError());
        if (attempt == 5 || !error.contains("could not connect to display")) {
            ADD_FAILURE() << "ended before its window showed: " << error.toStdString();
            return nullptr;
        }
    }
}

// ORVICalc shows its start-up dialog; closing the dialog ends the program.
void showAndClose(const XDisplay& display, const std::function<QProcess*()>& start) {
    const std::unique_ptr<QProcess> calc = startShowing(display, "ORVI Calc Project", start);
    if (!calc)
        return;
    EXPECT_TRUE(closeStartupDialog(display, *calc));
    EXPECT_EQ(calc->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calc->exitCode(), 0) << calc->readAllStandardError().toStdString();
}

QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

TEST_F(Installed, treeHoldsProgramsEntriesIconsAndExamples) {
    for (const QString& program : Programs + QStringList{"orvi-sim"}) {
        const QFileInfo file(staged("bin/" + program));
        EXPECT_TRUE(file.isFile() && file.isExecutable()) << program.toStdString();
    }
    for (const QString& entry : Entries) {
        EXPECT_TRUE(QFileInfo::exists(staged("share/applications/" + entry + ".desktop")));
        EXPECT_TRUE(
            QFileInfo::exists(staged("share/icons/hicolor/scalable/apps/" + entry + ".svg")));
        for (const QString size : {"48x48", "128x128"})
            EXPECT_TRUE(QFileInfo::exists(
                staged("share/icons/hicolor/" + size + "/apps/" + entry + ".png")));
    }
    const QString examples = staged("share/orvi/examples/");
    for (const QString name :
         {"chrom.ini", "Methods/Method.lib", "Methods/Arsenic speciation.smf", "_config.ini",
          "Relay Setting/default.rly", "Sequences/Arsenic example.asq", "ORVI.ini",
          "Projects/Arsenic example/Calibration.sc"})
        EXPECT_TRUE(QFileInfo(examples + name).size() > 0) << name.toStdString();
    // The processing settings name no folder of the build tree.
    EXPECT_EQ(IniFile(examples + "ORVI.ini").readString("Setup", "ORVI", "none"), "none");
    EXPECT_EQ(IniFile(examples + "ORVI.ini").readInteger("Length", "Species", 0), 4);
}

// Every entry passes Debian's validator and names an installed program and icon.
TEST_F(Installed, desktopEntriesAreValidAndNameInstalledFiles) {
    for (const QString& entry : Entries) {
        const QString path = staged("share/applications/" + entry + ".desktop");
        const Finished validate = run("desktop-file-validate", {path});
        EXPECT_EQ(validate.exitCode, 0) << validate.out.toStdString();
        EXPECT_EQ(validate.out + validate.err, "") << entry.toStdString();

        const QString text = QString::fromUtf8(TempFolder::take(path));
        const auto value = [&](const QString& key) {
            for (const QString& line : text.split('\n'))
                if (line.startsWith(key + '='))
                    return line.mid(key.size() + 1);
            return QString();
        };
        EXPECT_TRUE(Programs.contains(value("Exec"))) << text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(staged("bin/" + value("Exec"))));
        EXPECT_EQ(value("Icon"), entry);
        EXPECT_EQ(value("Categories"), "Science;Chemistry;");
        EXPECT_FALSE(value("Name").isEmpty());
        EXPECT_FALSE(value("Comment").isEmpty());
    }
}

// The package holds what the install holds and depends on the Qt 6 runtime it was linked with.
TEST_F(Installed, debianPackageHoldsTheSuiteAndNamesItsQtRuntime) {
    QTemporaryDir out;
    const Finished cpack =
        run("cpack", {"-G", "DEB", "--config", QString(ORVI_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                      out.path()});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const QStringList debs = QDir(out.path()).entryList({"*.deb"});
    ASSERT_EQ(debs.size(), 1) << cpack.out.toStdString();
    const QString deb = out.filePath(debs.first());

    const QString contents = run("dpkg-deb", {"-c", deb}).out;
    for (const QString& program : Programs + QStringList{"orvi-sim"})
        EXPECT_TRUE(contents.contains("." + Prefix + "/bin/" + program + "\n"))
            << program.toStdString();
    for (const QString& entry : Entries) {
        EXPECT_TRUE(contents.contains("." + Prefix + "/share/applications/" + entry + ".desktop"));
        EXPECT_TRUE(contents.contains("." + Prefix + "/share/icons/hicolor/scalable/apps/" + entry +
                                      ".svg"));
    }
    EXPECT_TRUE(contents.contains("/share/orvi/examples/Sequences/Arsenic example.asq"));

    EXPECT_EQ(run("dpkg-deb", {"-f", deb, "Package"}).out.trimmed(), "orvi");
    const QString depends = run("dpkg-deb", {"-f", deb, "Depends"}).out;
    for (const QString package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
                                  "libqt6printsupport6", "qt6-qpa-plugins", "libmodbus5"})
        EXPECT_TRUE(depends.contains(package))
            << package.toStdString() << " in " << depends.toStdString();
}

// The installed ORVICalc keeps its files in the per-user folder: the first start makes it with
// the examples, a second start keeps what is there; a copy of the program elsewhere keeps its
// own folder as before.
TEST_F(Installed, orviCalcAtThePrefixUsesThePerUserFolder) {
    XDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "no X server";
    QTemporaryDir home;
    const QString dataHome = home.filePath("data");
    const QString folder = dataHome + "/orvi";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_DATA_HOME", dataHome);
    const auto startAndClose = [&] {
        showAndClose(display,
                     [&] { return startAtPrefix(dest_->path() + Prefix, "ORVICalc", env); });
    };

    startAndClose();
    for (const char* sub : {"Methods", "Graphs", "Sequences", "Relay Setting", "Projects"})
        EXPECT_TRUE(QFileInfo(folder + '/' + sub).isDir()) << sub;
    EXPECT_EQ(filesBelow(folder), filesBelow(staged("share/orvi/examples")));
    // The method index points at the copied method, not at the installed one.
    const auto methods = readLibraryEntries(folder + "/Methods/Method.lib");
    ASSERT_TRUE(methods && methods->size() == 1u);
    EXPECT_EQ(methods->front().path, folder + "/Methods/Arsenic speciation.smf");
    EXPECT_TRUE(QFileInfo(folder + "/chrom.ini").isWritable());

    // The user's work between the starts: settings changed, an example removed, a project of
    // their own.
    IniFile(folder + "/ORVI.ini").writeInteger("Length", "Samples", 25);
    ASSERT_TRUE(QFile::remove(folder + "/Sequences/Arsenic example.asq"));
    ASSERT_TRUE(QDir().mkpath(folder + "/Projects/Mine/Samples"));
    const QStringList before = filesBelow(folder);

    startAndClose();
    EXPECT_EQ(filesBelow(folder), before);
    EXPECT_EQ(IniFile(folder + "/ORVI.ini").readInteger("Length", "Samples", 0), 25);
    EXPECT_TRUE(QFileInfo(folder + "/Projects/Mine/Samples").isDir());

    // A copy in a lab folder is not the installed program: its folder is its own.
    QTemporaryDir lab;
    const QString copy = lab.filePath("ORVICalc");
    ASSERT_TRUE(QFile::copy(staged("bin/ORVICalc"), copy));
    const QString otherData = home.filePath("other");
    env.insert("XDG_DATA_HOME", otherData);
    showAndClose(display, [&] {
        auto* calc = new QProcess;
        calc->setProcessEnvironment(env);
        calc->start(copy, {});
        return calc;
    });
    EXPECT_FALSE(QFileInfo::exists(otherData));
    EXPECT_TRUE(run(copy, {"--help"}).out.contains("Files: " + lab.path() + "\n"));
}

// At the prefix the programs name one folder for their files: the projects AutoORVI files runs
// into are the ones ORVICalc lists.
TEST_F(Installed, programsAtThePrefixShareThePerUserFolder) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.path());
    const QString folder = home.path() + "/orvi";
    for (const QString& program : Programs) {
        std::unique_ptr<QProcess> p(
            startAtPrefix(dest_->path() + Prefix, program, env, {"--help"}));
        ASSERT_TRUE(p->waitForFinished(kSafetyMs));
        const QString help = QString::fromUtf8(p->readAllStandardOutput());
        if (program == "ORVI")
            EXPECT_TRUE(help.contains("else\n  " + folder + "\n")) << help.toStdString();
        else if (program == "PyroORVI") // its own settings, apart from ORVI's
            EXPECT_TRUE(help.contains("else\n  " + folder + "/PyroORVI\n")) << help.toStdString();
        else
            EXPECT_TRUE(help.contains("Files: " + folder + "\n")) << help.toStdString();
        // Asking does not make the folder.
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

// Both installed, AutoORVI files a run of ORVI's Graphs folder into the project it captures
// into, and ORVICalc's loader opens that project from its own folder: the per-user folder.
TEST_F(Installed, autoOrviCapturesIntoTheProjectOrviCalcOpens) {
    XDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "no X server";
    QTemporaryDir home;
    const QString folder = home.path() + "/orvi";
    const QString map = home.filePath("comports.ini");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_DATA_HOME", home.path());
    env.insert("ORVI_COMPORTS", map);
    env.insert("ORVI_COPYDATA_NAMESPACE", "install-test-" + home.path().section('/', -1));
    env.insert("ORVI_TIME_SCALE", "20");
    // The simulated autosampler where the example set-up expects it.
    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(staged("bin/orvi-sim"),
              {"--map", map, "--port", "autosampler=COM3", "--option", "autosampler:log=0"});
    ASSERT_TRUE(eventually([&] { return QFileInfo(map).size() > 0; }));

    // The sequence is the example its first start copies into the folder.
    const std::unique_ptr<QProcess> autoOrvi = startShowing(display, "AutoORVI", [&] {
        return startAtPrefix(dest_->path() + Prefix, "AutoORVI", env,
                             {"--capture", "Captured", folder + "/Sequences/Arsenic example.asq"});
    });
    ASSERT_TRUE(autoOrvi);

    // The first row's run, as ORVI files it in the shared Graphs folder.
    const GridCells sequence =
        autosampler::readSequenceFile(folder + "/Sequences/Arsenic example.asq");
    const auto cell = [&](int col) { return sequence.cells[1 * sequence.colCount + col]; };
    const QString type = cell(autosampler::colType);
    ASSERT_EQ(type, autosampler::kTypeStandard);
    const QString name = autosampler::capturedFileName(cell(autosampler::colFileName));
    const QString run = folder + "/Graphs/" + name;
    ASSERT_TRUE(QFileInfo::exists(run) ||
                QFile::copy(staged("share/orvi/examples/Graphs/Std 1 ugL.sgf"), run))
        << name.toStdString();
    // "Clear" files the selected row's run, the first.
    const QString window =
        display.xdotool({"search", "--onlyvisible", "--name", "^AutoORVI$"}).trimmed();
    const QString copy = folder + "/Projects/Captured/Standards/" + name;
    ASSERT_TRUE(eventually([&] {
        display.xdotool({"mousemove", "--window", window, "819", "18", "click", "1"});
        return QFileInfo::exists(copy);
    }));
    autoOrvi->kill();
    autoOrvi->waitForFinished();
    sim.terminate();
    sim.waitForFinished();

    Project project(folder + '/', ProjectLimits{4, 10, 10});
    const ProjectFileResult loaded = LoadProject(project, "Captured");
    EXPECT_TRUE(loaded.ok) << loaded.messages.join('\n').toStdString();
    ASSERT_EQ(project.StandardCount, 1);
    EXPECT_EQ(project.Standards[0].FileName, name);
    EXPECT_EQ(TempFolder::take(copy), TempFolder::take(run));
}

// "--help" and "--version" answer without a display; anything else is refused.
TEST_F(Installed, everyProgramAnswersHelpAndVersion) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    for (const QString& program : Programs) {
        const QString path = staged("bin/" + program);
        const Finished version = run(path, {"--version"}, env);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, program + " " + ORVI_VERSION + "\n");
        const Finished help = run(path, {"--help"}, env);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(program + " " + ORVI_VERSION + " - "));
        EXPECT_TRUE(help.out.contains("ORVI_TIME_SCALE"));
        EXPECT_TRUE(help.out.contains("XDG_DATA_HOME"));
        EXPECT_EQ(help.out.contains("ORVI_COMPORTS"), program != "ORVICalc");
        EXPECT_EQ(help.out.contains("ORVI_COPYDATA_NAMESPACE"),
                  program == "ORVI" || program == "AutoORVI");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        const Finished refused = run(path, {"--versoin"}, env);
        env.remove("QT_QPA_PLATFORM");
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains("unknown argument '--versoin'"));
    }
    EXPECT_EQ(run(staged("bin/orvi-sim"), {"--version"}).out,
              QString("orvi-sim ") + ORVI_VERSION + "\n");
}

#pragma once

#include "ChromatogramFixture.h"
#include "Integration.h"
#include "ModalScript.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "ScriptedDialogs.h"
#include "TMain.h"
#include "TProjectFrm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The main window as the program builds it, pages included, minus the restart itself.
class RestartCountingMain : public TMain {
public:
    using TMain::TMain;
    int restarts = 0;

protected:
    void DoRestartProgram() override { ++restarts; }
};

// A program folder of its own with its "ORVI.ini", saved projects written through the file
// level, and the main window answering its dialogs from the test's script.
struct MainWindowRig : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.path() + '/';
    orvi::ScriptedDialogs dialogs;
    ModalScript modals;
    std::unique_ptr<RestartCountingMain> main;

    ~MainWindowRig() override {
        // Unsaved test projects must not ask when the window goes.
        if (main) {
            main->project().Modified = false;
            main->project().ProjectIsNew = false;
        }
    }

    void writeSettings(const QByteArray& text) const {
        QFile file(folder + "ORVI.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray settingsText() const {
        QFile file(folder + "ORVI.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void create() {
        main = std::make_unique<RestartCountingMain>(folder);
        InstallProcessingTabs(*main);
    }

    // Levels 1, 5, 3 at points 10..12 scaled, so every chromatogram has a peak there.
    static std::vector<orvi::ChromatogramPoint> peakPoints(double scale = 1) {
        std::vector<double> levels(20, 0.0);
        levels[10] = 1 * scale;
        levels[11] = 5 * scale;
        levels[12] = 3 * scale;
        return evenlySpaced(levels);
    }

    // A saved project of the given standards and samples, with `species` species placed on
    // the first standard (which needs at least one standard).
    void writeSavedProject(const QString& name, const QStringList& standards,
                           const QStringList& samples = {}, int species = 0) const {
        ASSERT_TRUE(CreateProjectFolders(folder, name));
        const int room = std::max(
            {static_cast<int>(standards.size()), static_cast<int>(samples.size()), species, 1});
        Project project(folder, {room, room, room});
        project.ProjectName = name;
        for (const QString& file : standards) {
            writeChromatogram(StandardsFolder(project) + file, peakPoints());
            project.Standards[project.StandardCount++].FileName = file;
        }
        for (const QString& file : samples) {
            writeChromatogram(SamplesFolder(project) + file, peakPoints(2));
            project.Samples[project.SampleCount++].FileName = file;
        }
        for (int k = 0; k < species; ++k) {
            PlaceIntegrationPoint(project, 0, 10, peakPoints());
            PlaceIntegrationPoint(project, 0, 12, peakPoints());
        }
        const ProjectFileResult saved = SaveProject(project);
        ASSERT_TRUE(saved.ok) << saved.messages.join('|').toStdString();
    }

    // Adds a standard to the open project as the Calibration Standards page does: the
    // chromatogram is copied in and listed, and the project is modified.
    void addStandard(const QString& file) {
        const QString source = dir.filePath("Graphs/" + file);
        QDir(dir.path()).mkpath("Graphs");
        writeChromatogram(source, peakPoints(3));
        Project& project = main->project();
        ASSERT_EQ(AddChromatogramFile(StandardsFolder(project), source),
                  AddChromatogramResult::Copied);
        project.Standards[static_cast<std::size_t>(project.StandardCount++)].FileName = file;
        main->SetModified(true);
    }

    QStringList listedStandards(const QString& project) const {
        QStringList names;
        QFile file(ProjectFolder(folder, project) + "Calibration.sc");
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no list>")};
        const QByteArray bytes = file.readAll();
        for (qsizetype at = 0; at + 256 <= bytes.size(); at += 256)
            names << QString::fromLatin1(bytes.mid(at + 1, static_cast<uchar>(bytes[at])));
        return names;
    }

    bool standardFileExists(const QString& project, const QString& file) const {
        return QFile::exists(ProjectFolder(folder, project) + "Standards/" + file);
    }

    // Opens a project from the start-up dialog.
    void startWith(const QString& project) {
        create();
        modals.expect<TProjectFrm>([project](TProjectFrm& dialog) {
            const auto items = dialog.p_Recent->findItems(project, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            dialog.p_Recent->setCurrentItem(items.front());
            dialog.p_Reopen->click();
        });
        ASSERT_TRUE(main->RunStartupDialog());
    }

    // Creates a project from the start-up dialog.
    void startNew(const QString& project) {
        create();
        modals.expect<TProjectFrm>([project](TProjectFrm& dialog) {
            dialog.NameEdit().setText(project);
            dialog.p_Create->click();
        });
        ASSERT_TRUE(main->RunStartupDialog());
    }
};

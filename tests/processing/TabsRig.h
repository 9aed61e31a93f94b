#pragma once

#include "AnalysisTab.h"
#include "CalibrationTab.h"
#include "Chart.h"
#include "ChromatogramFixture.h"
#include "ProcessingSettings.h"
#include "ProcessingTabs.h"
#include "ProjectFiles.h"
#include "ScriptedDialogs.h"
#include "StandardsTab.h"
#include "StringGrid.h"
#include "TMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// A simulated standard of concentration c: 40 points a quarter of a minute apart on a flat
// signal of 1, with two peaks whose size grows with c.
//   Peak A, points 8..12: 1, 1+c, 1+2c, 1+c, 1. Over the straight line between its ends
//     (flat at 1): retention 2.5 min, height 2c, area ((5 + 4c) - 5 x 1) x 0.25 = c.
//   Peak B, points 20..24 on a rising signal: 2, 3+c, 4+3c, 5+c, 6. The line from (5.0, 2) to
//     (6.0, 6) is 4 at the peak (5.5 min, when c > 0.5): height 3c, area ((20 + 5c) - 20) x
//     0.25 = 1.25c.
inline std::vector<orvi::ChromatogramPoint> simulatedRun(double c) {
    std::vector<double> levels(40, 1.0);
    levels[9] = 1 + c;
    levels[10] = 1 + 2 * c;
    levels[11] = 1 + c;
    const double peakB[] = {2, 3 + c, 4 + 3 * c, 5 + c, 6};
    for (int i = 0; i < 5; ++i)
        levels[static_cast<std::size_t>(20 + i)] = peakB[i];
    return evenlySpaced(levels);
}

// Point indexes of the two peaks' ends in simulatedRun.
constexpr int PeakAStart = 8, PeakAFinish = 12, PeakBStart = 20, PeakBFinish = 24;

// The processing main window with its three pages on a new project of its own folder, at
// most 5 species, standards and samples; dialogs answered from the test's script.
struct TabsRig : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.path() + '/';
    orvi::ScriptedDialogs dialogs;
    std::unique_ptr<TMain> main;
    StandardsTab* standards = nullptr;
    CalibrationTab* calibration = nullptr;
    AnalysisTab* analysis = nullptr;

    void SetUp() override {
        WriteSettings(folder + SettingsFileName, {5, 5, 5});
        main = std::make_unique<TMain>(folder);
        InstallProcessingTabs(*main);
        standards = StandardsTabOf(*main);
        calibration = CalibrationTabOf(*main);
        analysis = AnalysisTabOf(*main);
        ASSERT_TRUE(standards && calibration && analysis);
        main->project().ProjectName = QStringLiteral("Test");
        ASSERT_TRUE(CreateProjectFolders(folder, QStringLiteral("Test")));
        QDir(folder).mkpath(QStringLiteral("Graphs"));
        main->resize(1280, 960);
        main->show();
        QApplication::processEvents();
    }

    void TearDown() override {
        // The test project must not ask to be saved when the window goes.
        main->project().Modified = false;
        main->project().ProjectIsNew = false;
    }

    Project& project() { return main->project(); }

    // A chromatogram in the acquisition program's folder, as the Open dialog would find it.
    QString graph(const QString& name, double c) {
        const QString path = folder + QStringLiteral("Graphs/") + name;
        writeChromatogram(path, simulatedRun(c), QStringLiteral("Run ") + name);
        return path;
    }

    void addStandards(const QStringList& paths) {
        dialogs.expectOpenFiles(paths);
        standards->OpenStandardClick();
    }
    void addSamples(const QStringList& paths) {
        dialogs.expectOpenFiles(paths);
        analysis->a_TBtnAddClick();
    }

    void showPage(QWidget* page) {
        main->PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // ---- mouse on the standards chart ----
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* canvas = standards->s_Graph->canvas();
        QMouseEvent event(type, QPointF(pos), QPointF(canvas->mapToGlobal(pos)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    QPoint pixelOfPoint(int i) {
        standards->s_Graph->replotNow();
        return standards->s_Reading->pointPixel(i);
    }
    void clickPoint(int i) {
        const QPoint pos = pixelOfPoint(i);
        mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    // Places species as the chemist does: a click on the start and one on the finish.
    void placeSpecies(int start, int finish) {
        clickPoint(start);
        clickPoint(finish);
    }
    // Drags integration point d of species k sideways onto chromatogram point i.
    void dragPoint(int k, int d, int i) {
        standards->s_Graph->replotNow();
        orvi::ChartSeries* series = standards->s_Graph->series(k + 1);
        const QPoint from = series->pointPixel(d);
        const QPoint to(pixelOfPoint(i).x(), from.y());
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // ---- species table ----
    QString cell(int col, int row) const { return standards->s_Grid->cell(col, row); }

    template <typename Editor> Editor* openEditor(orvi::StringGrid& grid) {
        for (Editor* editor : grid.viewport()->findChildren<Editor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types a new text into a cell and presses Enter, as the user does.
    void typeIntoCell(int col, int row, const QString& text) {
        orvi::StringGrid& grid = *standards->s_Grid;
        ASSERT_TRUE(grid.editCell(col, row)) << "cell " << col << "," << row << " not editable";
        QLineEdit* editor = openEditor<QLineEdit>(grid);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void chooseBaselineType(int row, const QString& text) {
        orvi::StringGrid& grid = *standards->s_Grid;
        ASSERT_TRUE(grid.editCell(StandardsTab::ColBaselineType, row));
        QComboBox* combo = openEditor<QComboBox>(grid);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString() << " not offered";
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void selectStandard(int row) { standards->s_SampleList->setCurrentCell(row, 0); }
    void applyConcentration(const QString& text) {
        standards->s_EdConcentration->setText(text);
        standards->s_ConcApply->click();
    }
    // Standards S1, S2, S3 of c = 1, 2, 3 with both peaks placed.
    void addThreeStandardsWithBothPeaks() {
        addStandards({graph("S1.sgf", 1), graph("S2.sgf", 2), graph("S3.sgf", 3)});
        placeSpecies(PeakAStart, PeakAFinish);
        placeSpecies(PeakBStart, PeakBFinish);
        for (int i = 0; i < 3; ++i) {
            selectStandard(i);
            applyConcentration(QString::number(i + 1));
        }
    }
};

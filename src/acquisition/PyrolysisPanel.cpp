/*
 * Puts the pyrolysis controller's front panel next to a grid of kStageCount stages and runs a
 * furnace program stage by stage. StartStage reads a row, turns it through stageProgram into a set
 * point, soak, ramp rate and ramp switch for Cal33001, loads that temperature's parameter set from
 * the settings file and starts heating. The controller's callbacks then chain the stages: the
 * start of each soak decides whether the controller cools afterwards, the end of a soak starts the
 * next stage, and the end of the analysis unlocks the grid. The event filter limits the characters
 * that can be typed into the cells.
 */
#include "PyrolysisPanel.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "PyrolysisSettings.h"
#include "StringGrid.h"
#include "TCal3300.h"
#include "Text.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

using namespace orvi::pyrolysis;

TPyrolysisPanel::TPyrolysisPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlPyrolysis");
    setFixedSize(465, 102);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    Cal33001 = new TCal3300(this);
    Cal33001->setObjectName("Cal33001");
    // 450 is the set point the controller holds until a stage sets its own.
    Cal33001->SetSetPoint(450.0f);
    Cal33001->OnReady = [this](QObject*) { Cal33001Ready(); };
    Cal33001->OnStartSoakTime = [this](QObject*) { Cal33001StartSoakTime(); };
    Cal33001->OnEndSoakTime = [this](QObject*) { Cal33001EndSoakTime(); };
    Cal33001->OnEndAnalysis = [this](QObject*) { Cal33001EndAnalysis(); };
    Cal33001->OnUpdate = [](QObject*, const QString&) {}; // Cal33001Update: nothing to do
    layout->addWidget(Cal33001, 0, Qt::AlignTop);

    sgrPyrolysisSeq = new orvi::StringGrid(this);
    sgrPyrolysisSeq->setObjectName("sgrPyrolysisSeq");
    sgrPyrolysisSeq->setColumnCount(4);
    // Row 0 holds the headings and column 0 the stage labels; rows 1..kStageCount are the stages,
    // and columns 1..3 hold temperature, ramp time and hold time.
    sgrPyrolysisSeq->setRowCount(kStageCount + 1);
    sgrPyrolysisSeq->setFixedRows(1);
    sgrPyrolysisSeq->setFixedCols(1);
    const int widths[] = {64, 116, 108, 78};
    for (int c = 0; c < 4; ++c)
        sgrPyrolysisSeq->setColumnWidth(c, widths[c]);
    // Rows of 15 pixels take a small font; the five stages and the headings fit without
    // scrolling.
    QFont small = sgrPyrolysisSeq->font();
    small.setPointSize(8);
    sgrPyrolysisSeq->setFont(small);
    sgrPyrolysisSeq->verticalHeader()->setMinimumSectionSize(15);
    for (int r = 0; r <= kStageCount; ++r)
        sgrPyrolysisSeq->setRowHeight(r, 15);
    sgrPyrolysisSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgrPyrolysisSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * sgrPyrolysisSeq->frameWidth();
    // The fixed size is the four column widths plus the frame on both sides, by kStageCount+1 rows
    // of 15 plus the frame: with five stages, 90 pixels of rows.
    sgrPyrolysisSeq->setFixedSize(64 + 116 + 108 + 78 + frame, (kStageCount + 1) * 15 + frame);
    sgrPyrolysisSeq->setCell(1, 0, "Temperature");
    sgrPyrolysisSeq->setCell(2, 0, "Ramp Time (min)");
    sgrPyrolysisSeq->setCell(3, 0, "Hold Time (min)");
    // clearRows writes the stage labels into column 0, under the headings set above.
    clearRows();
    sgrPyrolysisSeq->installEventFilter(this);
    sgrPyrolysisSeq->viewport()->installEventFilter(this); // to watch the cell editors come
    layout->addWidget(sgrPyrolysisSeq, 0, Qt::AlignTop);
    layout->addStretch(1);
    setGridRunning(false);
}

orvi::pyrolysis::Sequence TPyrolysisPanel::sequence() const {
    Sequence rows;
    // Reads columns 1..3 of each stage row and leaves out the label column; the result holds
    // kStageCount rows, empty ones included.
    for (int r = 1; r <= kStageCount; ++r)
        rows.append({sgrPyrolysisSeq->cell(1, r), sgrPyrolysisSeq->cell(2, r),
                     sgrPyrolysisSeq->cell(3, r)});
    return rows;
}

void TPyrolysisPanel::setRowCells(int row, const QStringList& cells) {
    for (int c = 0; c < 4; ++c)
        sgrPyrolysisSeq->setCell(c, row, c < cells.size() ? cells[c] : QString());
}

void TPyrolysisPanel::clearRows() {
    for (int r = 1; r <= kStageCount; ++r)
        setRowCells(r, {stageLabel(r)});
}

bool TPyrolysisPanel::ValidatePyrolysisSequence() const {
    return sequenceValid(sequence());
}

void TPyrolysisPanel::PyrolysisDuration() {
    const int minutes = sequenceMinutes(sequence());
    // Nothing is reported when the sequence comes to 0 minutes or less, or when no OnDuration is
    // set.
    if (minutes > 0 && OnDuration)
        OnDuration(minutes);
}

void TPyrolysisPanel::StartStage(int p) {
    // Stage 1 locks the grid and reports the duration before the checks below, so both happen even
    // if the stage then does not start.
    if (p == 1) {
        setGridRunning(true);
        PyrolysisDuration();
    }
    if (p < 1 || p > kStageCount)
        return;
    const Sequence rows = sequence();
    // The ramp starts from the previous stage's temperature (stage 3 reads rows[1], the
    // temperature of stage 2), or from the initial temperature for stage 1; an unreadable
    // temperature gives NaN, and the stage is not started.
    const double previous = p == 1 ? initialTemperature() : [&] {
        double t = 0;
        return orvi::parseLocaleFloat(rows[p - 2].temperature, t) ? t : qQNaN();
    }();
    if (std::isnan(previous))
        return;
    const auto program = stageProgram(rows[p - 1], previous, Cal33001->SetPoint1Max);
    if (!program)
        return; // an empty or unreadable row, or a ramp time of 0: the stage does not start
    Cal33001->SetSetPoint(program->setPoint);
    Cal33001->SetSoakTime(program->soakSeconds);
    Cal33001->SetRampRate(program->rampRate);
    Cal33001->SetRampOn(program->rampOn);
    // The settings file is read again at every stage, keyed by the row's temperature text with
    // kStageDefaults passed as well, so a tuning stored in between applies to the next stage.
    const orvi::IniFile ini(parameterFilePath());
    Cal33001->ParameterSet1 = readParameterSet(ini, rows[p - 1].temperature, kStageDefaults);
    // CurrentStage is set before heating starts because the soak callbacks read it to find the
    // next row.
    CurrentStage = p;
    sgrPyrolysisSeq->selectRow(p);
    Cal33001->StartHeating();
    PyrolysisRunning = true;
}

void TPyrolysisPanel::setGridRunning(bool running) {
    gridRunning_ = running;
    sgrPyrolysisSeq->setEditable(!running);
    sgrPyrolysisSeq->setSelectionBehavior(running ? QAbstractItemView::SelectRows
                                                  : QAbstractItemView::SelectItems);
}

void TPyrolysisPanel::Cal33001Ready() {
    // Reaching the initial temperature clears both running and stopped, so an earlier stop is
    // forgotten.
    ControllerReady = true;
    PyrolysisRunning = false;
    PyrolysisStopped = false;
}

void TPyrolysisPanel::Cal33001StartSoakTime() {
    // After the last stage's hold the controller returns to the initial temperature.
    const bool last =
        CurrentStage >= kStageCount || sgrPyrolysisSeq->cell(1, CurrentStage + 1).isEmpty();
    Cal33001->CoolAfterSoak = last;
}

void TPyrolysisPanel::Cal33001EndSoakTime() {
    // The end of a tuning's hold leads into no stage: the tuning cools down and stores what it
    // tuned.
    if (!PyrolysisStopped && !TuningActive)
        StartStage(CurrentStage + 1);
}

void TPyrolysisPanel::Cal33001EndAnalysis() {
    PyrolysisRunning = false;
    PyrolysisStopped = false;
    if (TuningActive) {
        TuningActive = false;
        orvi::showInformation("Tunning has been completed");
        orvi::IniFile ini(parameterFilePath());
        // The tuned set is stored under the section named from TuneTemperature.
        writeParameterSet(ini, tuningSectionName(TuneTemperature), Cal33001->ParameterSet1);
    } else {
        orvi::showInformation("Turn off cracker to reduce cooling period");
    }
    // Both branches unlock the grid for editing.
    setGridRunning(false);
}

bool TPyrolysisPanel::keyAccepted(int col, QChar key, const QString& text) {
    // Backspace and digits are taken in every column; the locale's decimal point only in column 1,
    // the temperature, and only once. Example: in a locale using a comma, "12," refuses a second
    // comma, and a comma is always refused in the time columns.
    if (key == QChar(8) || (key >= '0' && key <= '9'))
        return true;
    const QString separator = QLocale().decimalPoint();
    return col == 1 && QString(key) == separator && !text.contains(separator);
}

bool TPyrolysisPanel::eventFilter(QObject* watched, QEvent* event) {
    // Cell editors are created as children of the viewport; when one is polished the panel filters
    // its events too, so keys typed into an open editor are checked as well as keys on the grid.
    if (event->type() == QEvent::ChildPolished && watched == sgrPyrolysisSeq->viewport()) {
        if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child()))
            editor->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Keys without a printable character (arrows, Enter, Tab) keep their usual work.
        if (typed.size() == 1 && (typed[0] >= ' ' || typed[0] == QChar(8))) {
            auto* editor = qobject_cast<QLineEdit*>(watched);
            // A key on the grid itself, with no editor open, is checked against empty text.
            const QString text = editor ? editor->text() : QString();
            if (!keyAccepted(sgrPyrolysisSeq->currentColumn(), typed[0], text))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

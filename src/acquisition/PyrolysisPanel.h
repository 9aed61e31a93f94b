#pragma once

#include "PyrolysisSequence.h"

#include <QWidget>
#include <functional>

class TCal3300;
namespace orvi {
class StringGrid;
}

// The pyrolysis part of the method window (pnlPyrolysis): the controller's front panel Cal33001
// beside the grid of up to five furnace stages, and the running of those stages during an
// analysis. Compiled into the pyrolysis build only.
class TPyrolysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPyrolysisPanel(QWidget* parent = nullptr);

    TCal3300* Cal33001 = nullptr;
    orvi::StringGrid* sgrPyrolysisSeq = nullptr;

    // Process-wide state of the pyrolysis build.
    bool ControllerReady = false; // the controller reached the initial temperature once
    bool TuningActive = false;    // a tuning started from the Tools menu has not ended
    double TuneTemperature = 40.0;
    // State of a running sequence.
    bool PyrolysisRunning = false;
    bool PyrolysisStopped = false;
    int CurrentStage = 0;

    // Supplied by the main window: where the furnace waits between programs, the settings file
    // beside the executable (it keeps the parameters per temperature), and the analysis time
    // to apply as Enter in its edit does.
    std::function<double()> initialTemperature;
    std::function<QString()> parameterFilePath;
    std::function<void(int minutes)> OnDuration;

    orvi::pyrolysis::Sequence sequence() const;
    // Rows 1..5 from cells (label first); a missing cell empties its column.
    void setRowCells(int row, const QStringList& cells);
    // Every cell of the stage rows emptied, the labels written again.
    void clearRows();

    bool ValidatePyrolysisSequence() const;
    void PyrolysisDuration();
    void StartStage(int p);
    // Editable: cells can be edited; running: whole rows are selected and nothing is edited.
    void setGridRunning(bool running);
    bool gridRunning() const { return gridRunning_; }

    void Cal33001Ready();
    void Cal33001StartSoakTime();
    void Cal33001EndSoakTime();
    void Cal33001EndAnalysis();

    // True when the typed character is accepted in the column, given the text being edited.
    static bool keyAccepted(int col, QChar key, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool gridRunning_ = false;
};

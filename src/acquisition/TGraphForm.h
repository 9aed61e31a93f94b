#pragma once

#include "ChromatogramFile.h"
#include "ChromatogramView.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;

namespace orvi {
class Chart;
class ChartAxis;
class ChartSeries;
} // namespace orvi

// One chromatogram of the acquisition program: the signal against time, the X and Y scale
// controls and the "Method used" summary on the left, the cross-hair read-out above the chart.
// A run draws into it while recording, or a chromatogram file is loaded into it.
class TGraphForm : public QWidget, public ChromatogramView {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* parent = nullptr);
    ~TGraphForm() override;

    // --- controls -------------------------------------------------------------------------
    QGroupBox* gbxXScale = nullptr;
    QCheckBox* cbxXasAutoMinimum = nullptr;
    QCheckBox* cbxXasAutoMaximum = nullptr;
    QLineEdit* ebxXasMinimumVal = nullptr;
    QLineEdit* ebxXasMaximumVal = nullptr;
    QGroupBox* gbxYScale = nullptr;
    QCheckBox* cbxYasAutoMinimum = nullptr;
    QCheckBox* cbxYasAutoMaximum = nullptr;
    QLineEdit* ebxYasMinimumVal = nullptr;
    QLineEdit* ebxYasMaximumVal = nullptr;
    QGroupBox* gbxMethodUsed = nullptr;
    QLabel* lblGain = nullptr;
    QLabel* lblMode = nullptr;
    QLabel* lblPump1 = nullptr;
    QLabel* lblPump2 = nullptr;
    QLabel* lblPCurr = nullptr;
    QLabel* lblBCurr = nullptr;
    QLabel* lblPosCrossHairX = nullptr;
    QLabel* lblPosCrossHairY = nullptr;
    orvi::Chart* Chart1 = nullptr;
    orvi::ChartSeries* Series1 = nullptr;

    // --- state ----------------------------------------------------------------------------
    QString FileName = QStringLiteral("Untitled");
    QString SavedTitle; // at most 100 characters
    QString MethodPath; // at most 100 characters
    QString InstrumentTypeName = QStringLiteral("ADovrel_HPLC");
    QPoint mousePosition;  // last mouse position over the chart, in pixels
    int nearestPoint = -1; // series point nearest to the mouse, -1 off the series

    // Whether a run is recording; a window is never closed during one.
    std::function<bool()> IsRunning;
    // The close query's Yes: rewrite the title in the file. False when nothing was saved.
    std::function<bool(TGraphForm& window)> OnSaveChange;
    // The window accepted its close and is about to go.
    std::function<void(TGraphForm& window)> OnFormClose;

    // The chart title, lines separated by '\n'.
    QString title() const;
    void setTitle(const QString& title);
    // The title as the file stores it differs from the one last saved or loaded.
    bool titleChanged() const;

    // Analysis-time marker position, in minutes.
    int analysisTime() const { return analysisTime_; }

    // "Method used": texts from a settings record (the currents only in a window of the second
    // instrument type) or blank captions, and the group's height, which decides how many lines
    // show.
    void showMethodUsed(const TInstrumentSettings& settings, int groupHeight);
    void showBlankMethodUsed();
    void setMethodUsedHeight(int pixels);

    // A live point of a run, drawn in red.
    void addLivePoint(double minutes, double signal);
    // The series' points from index `first` on.
    std::vector<orvi::ChromatogramPoint> points(qsizetype first = 0) const;

    // Reads a chromatogram file into this window: title, method path, the method-used lines
    // of its settings, the points, and the axes and scale edits set to the points' extent.
    // The caller takes the settings the result holds. On error nothing changes.
    orvi::ChromatogramReadResult LoadFromFile(const QString& path);

    // Scale controls.
    void cbxAutoClick(QCheckBox* box);
    void ebxValueEnter(QLineEdit* edit);
    void ChartMouseMove(QPoint pos);

    // ChromatogramView
    void applyScale(orvi::ScaleSettings& scale, int analysisTime) override;
    orvi::ScaleSettings captureScale() const override;
    bool hasPoints() const override;
    void analysisTimeChanged(int minutes) override;
    void setMethodPath(const QString& path) override { MethodPath = path; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ScaleControls {
        QCheckBox* box;
        QLineEdit* edit;
        bool minimum;
        bool horizontal;
    };
    ScaleControls controlsOf(const QObject* control) const;
    orvi::ChartAxis& axisOf(const ScaleControls& c) const;
    void setAxisLimit(const ScaleControls& c, const QString& text);
    void setCheckedWithClick(QCheckBox* box, bool checked);
    void showAxisLimits();
    void ChartAfterDraw(QPainter& painter);
    QWidget* buildScaleGroup(const QString& caption, bool horizontal);

    int analysisTime_ = 15;
};

// Sets both ends of an axis so that neither passes the other on the way; a range whose
// minimum lies above its maximum is refused and the axis keeps its limits. False when refused.
bool setAxisRange(orvi::ChartAxis& axis, double minimum, double maximum);

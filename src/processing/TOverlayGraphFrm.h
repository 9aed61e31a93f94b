#pragma once

#include <QDialog>

class QMenu;

namespace orvi {
class Chart;
}

// "Overlay": several chromatograms or calibrations in one chart, with its own context menu.
class TOverlayGraphFrm : public QDialog {
    Q_OBJECT
public:
    // folder: where "Save as" starts.
    explicit TOverlayGraphFrm(const QString& folder, QWidget* parent = nullptr);

    void GraphPopCopyClick();
    // A bitmap for ".bmp" in any case, a JPEG for every other name.
    void GraphPopSaveClick();
    void GraphPopPrintPrevClick();
    void GraphPopPrintClick();

    orvi::Chart* Graph;
    QMenu* GraphPop;

private:
    QString folder_;
};

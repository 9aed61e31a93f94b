/*
 * A resizable dialog showing one chart with Time and Signal axes and a right-click menu on its
 * canvas. Copy, Print Preview and Print pass the chart to free functions of the same names. Save
 * as asks for a path starting in folder_, then picks BMP or JPEG from the chosen name's suffix. It
 * writes the chart's bytes in one go and shows any write error.
 */
#include "TOverlayGraphFrm.h"

#include "Chart.h"
#include "ChartExport.h"
#include "Dialogs.h"
#include "GraphCommands.h"

#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// The overlay window's JPEG: quality 75, progressive.
const orvi::JpegOptions OverlayJpeg{75, true};
} // namespace

TOverlayGraphFrm::TOverlayGraphFrm(const QString& folder, QWidget* parent)
    : QDialog(parent), Graph(new orvi::Chart(this)), GraphPop(new QMenu(this)), folder_(folder) {
    setObjectName(QStringLiteral("OverlayGraphFrm"));
    setWindowTitle(QStringLiteral("Overlay"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(800, 560);
    Graph->setObjectName(QStringLiteral("Graph"));
    Graph->setTitleVisible(false);
    Graph->bottomAxis().setTitle(QStringLiteral("Time"));
    Graph->leftAxis().setTitle(QStringLiteral("Signal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Graph);

    GraphPop->setObjectName(QStringLiteral("GraphPop"));
    // Each menu entry gets an object name and is wired to its handler. The handler must be a
    // no-argument member of this class.
    const auto item = [this](const char* name, const QString& text,
                             void (TOverlayGraphFrm::*handler)()) {
        QAction* action = GraphPop->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item("GraphPopCopy", QStringLiteral("Copy to Clipboard"), &TOverlayGraphFrm::GraphPopCopyClick);
    item("GraphPopSave", QStringLiteral("Save as (*.jpg | *.bmp)"),
         &TOverlayGraphFrm::GraphPopSaveClick);
    item("GraphPopPrintPrev", QStringLiteral("Print Preview"),
         &TOverlayGraphFrm::GraphPopPrintPrevClick);
    item("GraphPopPrint", QStringLiteral("Print"), &TOverlayGraphFrm::GraphPopPrintClick);
    // The custom policy is what makes the canvas emit customContextMenuRequested. Its position is
    // in canvas coordinates, hence mapToGlobal before popup.
    Graph->canvas()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Graph->canvas(), &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { GraphPop->popup(Graph->canvas()->mapToGlobal(pos)); });
}

// The leading :: calls the free function with this name rather than this member, which would
// recurse.
void TOverlayGraphFrm::GraphPopCopyClick() {
    ::GraphPopCopyClick(*Graph);
}

void TOverlayGraphFrm::GraphPopSaveClick() {
    orvi::FileDialogOptions options;
    options.title = QStringLiteral("Save as Image");
    options.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");
    options.defaultSuffix = QStringLiteral("bmp");
    options.initialDir = folder_;
    const std::optional<QString> path = orvi::Dialogs::instance().saveFile(options);
    // An empty optional means the save dialog was cancelled; nothing is built or written.
    if (!path)
        return;
    // Compared without case, so "trace.BMP" gives a bitmap while "trace.jpg" or "trace.jpeg" gives
    // a JPEG.
    const bool bitmap =
        QFileInfo(*path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = orvi::chartFileBytes(
        *Graph, bitmap ? orvi::ChartImageFormat::Bmp : orvi::ChartImageFormat::Jpeg, OverlayJpeg);
    // writeWholeFile yields a message only on failure, and that message is what the user sees.
    if (const auto error = orvi::writeWholeFile(*path, bytes))
        orvi::showError(*error);
}

void TOverlayGraphFrm::GraphPopPrintPrevClick() {
    ::GraphPopPrintPrevClick(*Graph);
}

void TOverlayGraphFrm::GraphPopPrintClick() {
    ::GraphPopPrintClick(*Graph);
}

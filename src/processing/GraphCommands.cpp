/*
 * Wires the shared chart commands (copy, save as image, print preview and print) to a page: three
 * toolbar buttons and a four-item context menu on the chart canvas, all calling the same handlers.
 * Object names carry the page prefix so the controls of several pages keep distinct names.
 * Handlers capture a pointer to the chart and are connected with the chart as context object, so
 * Qt drops the connections when the chart is destroyed.
 */
#include "GraphCommands.h"

#include "Chart.h"
#include "ChartExport.h"
#include "Dialogs.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void GraphPopCopyClick(orvi::Chart& chart) {
    chart.copyToClipboard();
}

void GraphPopSaveImageClick(orvi::Chart& chart, const QString& folder) {
    orvi::FileDialogOptions options;
    options.title = QStringLiteral("Save as Image");
    // Each description is followed by its pattern, separated by '|', seven formats in all.
    options.filter = QStringLiteral(
        "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|PNG (*.png)|*.png|"
        "Metafile (*.wmf)|*.wmf|Enhanced Metafile (*.emf)|*.emf|PDF (*.pdf)|*.pdf");
    options.defaultSuffix = QStringLiteral("bmp");
    options.initialDir = folder;
    const std::optional<QString> path = orvi::Dialogs::instance().saveFile(options);
    // A cancelled dialog saves nothing and shows nothing.
    if (!path)
        return;
    const orvi::ChartSaveResult result = orvi::saveChartAs(chart, *path);
    // Only the error text is checked; an empty one means the save went through.
    if (!result.error.isEmpty())
        orvi::showError(result.error);
}

void GraphPopPrintPrevClick(orvi::Chart& chart) {
    orvi::previewChart(chart);
}

void GraphPopPrintClick(orvi::Chart& chart) {
    orvi::printChartOnDefaultPrinter(chart);
}

QMenu* InstallGraphCommands(orvi::Chart& chart, QToolBar& toolBar, const QString& prefix,
                            const QString& folder) {
    orvi::Chart* target = &chart;
    // The reference captures are used only while InstallGraphCommands runs; the handlers
    // themselves hold copies of the pointer and folder.
    const auto button = [&](const char* name, const QString& text, const QString& hint,
                            std::function<void()> handler) {
        auto* b = new QToolButton(&toolBar);
        b->setObjectName(prefix + QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        QObject::connect(b, &QToolButton::clicked, &chart, std::move(handler));
        toolBar.addWidget(b);
    };
    button("TBtnCopy", QStringLiteral("Copy"), QStringLiteral("Copy Graph Image"),
           [target] { GraphPopCopyClick(*target); });
    button("TBtnSaveImage", QStringLiteral("Save Image"), QStringLiteral("Save Graph As Image"),
           [target, folder] { GraphPopSaveImageClick(*target, folder); });
    // The toolbar's Print Graph opens the preview; only the context menu prints directly.
    button("TBtnPrintGraph", QStringLiteral("Print Graph"), QStringLiteral("Print Graph"),
           [target] { GraphPopPrintPrevClick(*target); });

    auto* menu = new QMenu(&chart);
    menu->setObjectName(prefix + QStringLiteral("GraphPop"));
    const auto item = [&](const char* name, const QString& text, std::function<void()> handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(prefix + QLatin1String(name));
        QObject::connect(action, &QAction::triggered, &chart, std::move(handler));
    };
    item("GraphPopCopy", QStringLiteral("Copy to Clipboard"),
         [target] { GraphPopCopyClick(*target); });
    item("GraphPopSaveImage", QStringLiteral("Save as Image"),
         [target, folder] { GraphPopSaveImageClick(*target, folder); });
    item("GraphPopPrintPrev", QStringLiteral("Print Preview"),
         [target] { GraphPopPrintPrevClick(*target); });
    item("GraphPopPrint", QStringLiteral("Print"), [target] { GraphPopPrintClick(*target); });
    // The menu pops up at the click position, mapped from canvas to screen coordinates.
    chart.canvas()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        chart.canvas(), &QWidget::customContextMenuRequested, menu,
        [menu, target](QPoint pos) { menu->popup(target->canvas()->mapToGlobal(pos)); });
    return menu;
}

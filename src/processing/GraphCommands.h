#pragma once

#include <QString>

class QMenu;
class QToolBar;

namespace orvi {
class Chart;
}

// The view commands every chart of the processing window shares: copy as a bitmap, save as an
// image in the format its extension names, print preview and print.
void GraphPopCopyClick(orvi::Chart& chart);
// The save dialog "Save as Image" with the seven formats, starting in `folder`.
void GraphPopSaveImageClick(orvi::Chart& chart, const QString& folder);
void GraphPopPrintPrevClick(orvi::Chart& chart);
void GraphPopPrintClick(orvi::Chart& chart);

// "Copy Graph Image", "Save Graph As Image" and "Print Graph" on a page's toolbar, and the
// chart's context menu "Copy to Clipboard", "Save as Image", "Print Preview", "Print"; object
// names start with the page's prefix. Returns the context menu.
QMenu* InstallGraphCommands(orvi::Chart& chart, QToolBar& toolBar, const QString& prefix,
                            const QString& folder);

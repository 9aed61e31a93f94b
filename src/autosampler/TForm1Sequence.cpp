/*
 * Builds and drives the sequence grid of the main form: createGrid sets up its columns, cell
 * editors and the callbacks that decide which cells can be edited and fill the method and relay
 * lists. The row buttons copy, paste, insert and delete rows at currentGridRow and renumber the
 * rows afterwards. TableIsValid and RowAboveIsComplete pass the grid's cells to checkTable and
 * rowAboveIsComplete through a cell-reading lambda, then act on what those return. The file
 * buttons clear, load and save the grid through readSequenceFile and writeSequenceFile.
 * SequenceFileName records the file the grid last came from or went to, and New clears it.
 */
#include "Dialogs.h"
#include "SequenceFile.h"
#include "SequenceTable.h"
#include "StatusIcons.h"
#include "StringGrid.h"
#include "TForm1.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>

using namespace orvi::autosampler;

namespace {

// Both the open and the save dialog build their filter from a label, a bar and this pattern.
const char kSequenceFilter[] = "*.asq";

} // namespace

// Row 0 is the fixed header row and the first two columns are fixed. The image list lets colStatus
// show one icon per row through SetRowStatus.
void TForm1::createGrid() {
    grdSequence = new orvi::StringGrid(this);
    grdSequence->setObjectName("grdSequence");
    grdSequence->setColumnCount(kSequenceCols);
    grdSequence->setRowCount(kSequenceRows);
    grdSequence->setFixedRows(1);
    grdSequence->setFixedCols(2);
    for (int col = 0; col < kSequenceCols; ++col)
        grdSequence->setColumnWidth(col, sequenceColumnWidths()[col]);
    grdSequence->verticalHeader()->setDefaultSectionSize(kSequenceRowHeight);
    grdSequence->horizontalHeader()->setStretchLastSection(true);
    grdSequence->setImageList(sequenceStatusIcons());

    using orvi::CellEditor;
    grdSequence->setColumnEditor(colInclude, CellEditor::ComboList, yesNoChoices());
    grdSequence->setColumnEditor(colFileName, CellEditor::Text);
    grdSequence->setColumnEditor(colPosition, CellEditor::Integer);
    grdSequence->setColumnEditor(colMethod, CellEditor::ComboList);
    grdSequence->setColumnEditor(colRuns, CellEditor::Integer);
    grdSequence->setColumnEditor(colIgnoreWarning, CellEditor::ComboList, yesNoChoices());
    grdSequence->setColumnEditor(colRelayFile, CellEditor::ComboList);
    grdSequence->setColumnEditor(colType, CellEditor::ComboList, typeChoices());
    grdSequence->setColumnEditor(colSampleInformation, CellEditor::Text);
    // The rows are filled from the top: a row is edited once the row above is complete.
    grdSequence->OnCanEditCell = [this](int, int row) { return RowAboveIsComplete(row); };
    // The folders are read again each time a list opens, so new files show at once.
    grdSequence->OnGetEditorItems = [this](int col, int, QStringList& items) {
        // Only the method and relay columns get their lists filled here; for any other column,
        // items is left as the callback received it.
        if (col == colMethod || col == colRelayFile)
            items = editorItems(col);
    };
    grdSequence->OnSelectCell = [this](int, int row) {
        // Selecting the header row leaves SelectedRow unchanged, so it only ever takes data rows
        // from 1 up.
        if (row >= 1)
            SelectedRow = quint16(row);
    };
}

// Lists the .smf files of MethodsFolder for the method column and the .rly files of RelayFolder
// for any other column, so callers pass only colMethod or colRelayFile.
QStringList TForm1::editorItems(int col) const {
    if (col == colMethod)
        return utils.ListFiles(MethodsFolder, "*.smf");
    return utils.ListFiles(RelayFolder, "*.rly");
}

// Falls back to row 1 when there is no current row or the header is current, so the row commands
// never act on the header. For example, a currentRow() of -1 or 0 gives 1.
int TForm1::currentGridRow() const {
    return std::max(grdSequence->currentRow(), 1);
}

void TForm1::WriteHeaders() {
    for (int col = 0; col < kSequenceCols; ++col)
        grdSequence->setCell(col, 0, sequenceHeaders()[col]);
}

// Writes 1, 2, 3 and so on into colNumber for each row below the header; this keeps the numbers in
// step with row positions after inserts and deletes.
void TForm1::Renumber() {
    for (int row = 1; row < grdSequence->rowCount(); ++row)
        grdSequence->setCell(colNumber, row, QString::number(row));
}

void TForm1::SetRowStatus(int Row, int Image) {
    // Rows out of range, including the header row 0, are ignored.
    if (Row >= 1 && Row < grdSequence->rowCount())
        grdSequence->setCellImage(colStatus, Row, Image);
}

// checkTable reads the cells through the lambda and is given the row count and TotalPositions.
// Each passed row is marked finished, and one error is shown per invalid row before the overall
// result is returned.
bool TForm1::TableIsValid() {
    const TableCheck check =
        checkTable([this](int col, int row) { return grdSequence->cell(col, row); },
                   grdSequence->rowCount(), TotalPositions);
    for (int row : check.passedRows)
        SetRowStatus(row, kImageFinished);
    for (int row : check.invalidRows)
        orvi::showError(invalidPositionMessage(row));
    return check.valid;
}

bool TForm1::RowAboveIsComplete(int Row) {
    const auto cell = [this](int col, int row) { return grdSequence->cell(col, row); };
    // rowAboveIsComplete decides from the cells and the capture checkbox. The row above is touched
    // only when that check accepts.
    if (!rowAboveIsComplete(cell, Row, cbxCapture->isChecked()))
        return false;
    // Cells holding only whitespace count as empty. Row 1 is skipped because the row above it is
    // the header, so a completed data row gets DefaultRelayFile before the next row can be edited.
    if (Row >= 2 && grdSequence->cell(colRelayFile, Row - 1).trimmed().isEmpty())
        grdSequence->setCell(colRelayFile, Row - 1, DefaultRelayFile);
    return true;
}

// --- row commands -------------------------------------------------------------------------------

void TForm1::btnCopyRowClick() {
    // Copies the cells from colInclude through colSampleInformation of the current row. Paste
    // reads them back by their offset from colInclude.
    QStringList columns;
    for (int col = colInclude; col <= colSampleInformation; ++col)
        columns << grdSequence->cell(col, currentGridRow());
    CopyBuffer = copyBufferOf(columns);
}

void TForm1::btnPasteRowClick() {
    const int row = currentGridRow();
    for (int col = colInclude; col <= colSampleInformation; ++col)
        grdSequence->setCell(col, row, CopyBuffer.value(col - colInclude));
}

void TForm1::btnInsertRowClick() {
    // The new row goes in at the current row (row 1 at the least), and Renumber corrects the
    // numbers of the rows pushed down.
    grdSequence->insertRow(currentGridRow());
    Renumber();
}

void TForm1::btnDeleteRowClick() {
    // The header row stays, and so does one row to write the sequence in.
    if (grdSequence->rowCount() <= 2)
        return;
    grdSequence->removeRow(currentGridRow());
    Renumber();
}

// --- sequence files -----------------------------------------------------------------------------

void TForm1::btnNewClick() {
    // A sequence in the grid is offered for saving first; cancelling that keeps it.
    if (!grdSequence->cell(colInclude, 1).isEmpty() && btnSaveAsClick() != SaveOutcome::Saved)
        return;
    // Reached only when the grid's first row is empty or the save succeeded; a failed save also
    // keeps the grid. The loop clears the header row too, so WriteHeaders and Renumber rebuild it.
    SequenceFileName.clear();
    for (int row = 0; row < grdSequence->rowCount(); ++row) {
        grdSequence->clearRow(row);
        grdSequence->removeCellImage(colStatus, row);
    }
    WriteHeaders();
    Renumber();
}

void TForm1::btnOpenClick() {
    orvi::FileDialogOptions options;
    options.title = "Select sequence to load";
    options.filter = QString("Sequence Files|") + kSequenceFilter;
    options.defaultSuffix = "asq";
    options.initialDir = programFolder + "/Sequences/";
    // Nothing happens when the dialog is cancelled; LoadSequence reports its own errors.
    if (const auto path = orvi::Dialogs::instance().openFile(options))
        LoadSequence(*path);
}

TForm1::SaveOutcome TForm1::btnSaveAsClick() {
    orvi::FileDialogOptions options;
    options.title = "Save current sequence As";
    options.filter = QString("Sequence file|") + kSequenceFilter;
    options.defaultSuffix = "asq";
    options.initialDir = programFolder + "/Sequences/";
    // Preselects the current file's name without its folder. The name is empty for a sequence that
    // was never loaded or saved.
    options.fileName = QFileInfo(SequenceFileName).fileName();
    const auto path = orvi::Dialogs::instance().saveFile(options);
    if (!path)
        return SaveOutcome::Cancelled;
    // Cancelled, Saved and Failed are kept apart so that btnNewClick clears the grid only after a
    // real save.
    return SaveSequence(*path) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool TForm1::SaveSequence(const QString& path) {
    try {
        writeSequenceFile(path, grdSequence->contents());
    } catch (const SequenceFileError& e) {
        orvi::showError(QString::fromStdString(e.what()));
        return false;
    }
    // Reached only after a successful write. On an error, SequenceFileName keeps its previous
    // value.
    SequenceFileName = path;
    return true;
}

bool TForm1::LoadSequence(const QString& path) {
    // Read whole first: closing saves silently to the remembered file, so a half-loaded grid
    // under that name would overwrite the user's sequence with a part of it.
    orvi::GridCells cells;
    try {
        cells = readSequenceFile(path);
    } catch (const SequenceFileError& e) {
        orvi::showError(QString::fromStdString(e.what()));
        return false;
    }
    // The grid and SequenceFileName change only once the whole file has been read. On an error,
    // both stay as they were.
    grdSequence->setContents(cells);
    SequenceFileName = path;
    return true;
}

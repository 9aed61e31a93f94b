/*
 * Wraps a table widget so owners address cells as (column, row) and react through std::function
 * handlers rather than signals. Items are created lazily by itemAt, so reads treat a missing item
 * as an empty cell without a tick box, shade or image. Tick boxes, shading and images are stored
 * as item data roles that the GridDelegate reads when painting and editing. Whether a cell opens
 * an editor is decided in edit(), which every trigger passes through, and its editor kind comes
 * from editorSpec, cell entries first. The Do* methods call the matching handler when set and can
 * be overridden.
 */
#include "StringGrid.h"

#include "GridCellStream.h"
#include "GridDelegate.h"

#include <QHeaderView>

namespace orvi {

// The delegate holds the grid; it must exist before the connections below use it.
StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent), delegate_(new GridDelegate(*this)) {
    setItemDelegate(delegate_);
    // Headings are cells of the fixed rows and columns, as the owners address them.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(SingleSelection);
    // closeEditor passes only the editor widget, so the edited cell is taken from the current
    // index.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*) {
        const QModelIndex index = currentIndex();
        if (index.isValid())
            DoEditingDone(index.column(), index.row());
    });
    // Qt's (row, column) order is swapped to the grid's (column, row) here and in every call
    // below.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { DoSelectCell(col, row); });
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int col) { DoClickCell(col, row); });
}

// An editor still open loses its focus while the grid is torn down and would report the end of
// its edit to a grid that is half destroyed.
StringGrid::~StringGrid() {
    delegate_->disconnect(this);
}

void StringGrid::setFixedRows(int rows) {
    fixedRows_ = rows;
    // Repaints so cells that moved between heading and free are drawn again.
    viewport()->update();
}

void StringGrid::setFixedCols(int cols) {
    fixedCols_ = cols;
    viewport()->update();
}

// Creates and installs an empty item when the cell has none, so callers can always set data on the
// result.
QTableWidgetItem* StringGrid::itemAt(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    return it;
}

QString StringGrid::cell(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    // A cell without an item reads as empty.
    return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    itemAt(col, row)->setText(text);
}

void StringGrid::clearRow(int row) {
    // takeItem hands the item back to the caller, so deleting it drops text, tick box, shade and
    // image together.
    for (int col = 0; col < columnCount(); ++col)
        delete takeItem(row, col);
}

void StringGrid::addCheckBox(int col, int row, bool checked) {
    QTableWidgetItem* it = itemAt(col, row);
    // No ItemIsEditable: the tick box is toggled, never text-edited.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void StringGrid::removeCheckBox(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it)
        return;
    // An invalid CheckStateRole is what hasCheckBox reads as no tick box; the cell becomes
    // text-editable again.
    it->setData(Qt::CheckStateRole, QVariant());
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

bool StringGrid::hasCheckBox(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(Qt::CheckStateRole).isValid();
}

bool StringGrid::isChecked(int col, int row) const {
    // hasCheckBox returning true guarantees the item exists.
    return hasCheckBox(col, row) && item(row, col)->checkState() == Qt::Checked;
}

void StringGrid::setChecked(int col, int row, bool checked) {
    // A cell without a tick box is left unchanged.
    if (hasCheckBox(col, row))
        item(row, col)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void StringGrid::setCellShade(int col, int row, const QColor& from, const QColor& to) {
    QTableWidgetItem* it = itemAt(col, row);
    // Both roles are read by the delegate; equal colours give a plain fill.
    it->setData(GridDelegate::ShadeFromRole, from);
    it->setData(GridDelegate::ShadeToRole, to);
}

void StringGrid::clearCellShade(int col, int row) {
    if (QTableWidgetItem* it = item(row, col)) {
        it->setData(GridDelegate::ShadeFromRole, QVariant());
        it->setData(GridDelegate::ShadeToRole, QVariant());
    }
}

void StringGrid::setCellImage(int col, int row, int index) {
    QTableWidgetItem* it = itemAt(col, row);
    it->setData(GridDelegate::ImageRole, index);
    // An index missing from the list yields a null icon, while ImageRole still keeps it for
    // cellImage and contents.
    it->setData(Qt::DecorationRole, images_.value(index));
}

void StringGrid::removeCellImage(int col, int row) {
    if (QTableWidgetItem* it = item(row, col)) {
        it->setData(GridDelegate::ImageRole, QVariant());
        it->setData(Qt::DecorationRole, QVariant());
    }
}

int StringGrid::cellImage(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    const QVariant index = it ? it->data(GridDelegate::ImageRole) : QVariant();
    // -1 when there is no item or no stored index.
    return index.isValid() ? index.toInt() : -1;
}

GridCells StringGrid::contents() const {
    GridCells cells(columnCount(), rowCount());
    for (int col = 0; col < columnCount(); ++col)
        cells.colWidths[col] = columnWidth(col);
    for (int row = 0; row < rowCount(); ++row) {
        cells.rowHeights[row] = rowHeight(row);
        for (int col = 0; col < columnCount(); ++col) {
            cells.setCell(col, row, cell(col, row));
            // Only cells holding an image index get an entry.
            if (const int image = cellImage(col, row); image >= 0)
                cells.images.insert({col, row}, image);
        }
    }
    return cells;
}

void StringGrid::setContents(const GridCells& cells) {
    // clearContents deletes every item but keeps the size, which is then reset to the contents.
    clearContents();
    setColumnCount(cells.colCount);
    setRowCount(cells.rowCount);
    for (int col = 0; col < cells.colCount; ++col)
        setColumnWidth(col, cells.colWidths.value(col, columnWidth(col)));
    for (int row = 0; row < cells.rowCount; ++row) {
        setRowHeight(row, cells.rowHeights.value(row, rowHeight(row)));
        for (int col = 0; col < cells.colCount; ++col) {
            // Empty texts are skipped, so blank cells get no item.
            if (const QString text = cells.cell(col, row); !text.isEmpty())
                setCell(col, row, text);
        }
    }
    for (auto it = cells.images.constBegin(); it != cells.images.constEnd(); ++it)
        setCellImage(it.key().first, it.key().second, it.value());
}

void StringGrid::setColumnEditor(int col, CellEditor editor, const QStringList& items) {
    // A second call for the same column replaces the first.
    columnEditors_.insert(col, {editor, items});
}

void StringGrid::setCellEditor(int col, int row, CellEditor editor, const QStringList& items) {
    cellEditors_.insert({col, row}, {editor, items});
}

StringGrid::EditorSpec StringGrid::editorSpec(int col, int row) const {
    // A cell entry wins; with neither entry the default spec is plain text with no items.
    if (const auto it = cellEditors_.constFind({col, row}); it != cellEditors_.constEnd())
        return *it;
    return columnEditors_.value(col);
}

CellEditor StringGrid::editorAt(int col, int row) const {
    return editorSpec(col, row).kind;
}

QStringList StringGrid::editorItems(int col, int row) const {
    return editorSpec(col, row).items;
}

bool StringGrid::editCell(int col, int row) {
    // Out-of-range coordinates give an invalid index and so false.
    const QModelIndex index = model()->index(row, col);
    if (!index.isValid())
        return false;
    // The editor needs an item to write its text into.
    itemAt(col, row);
    setCurrentCell(row, col);
    // AllEditTriggers bypasses the grid's trigger setting; true only when the view has also
    // entered the editing state.
    return edit(index, AllEditTriggers, nullptr) && editing();
}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid())
        return QTableWidget::edit(index, trigger, event);
    const int col = index.column();
    const int row = index.row();
    // Heading cells refuse every trigger.
    if (isFixed(col, row))
        return false;
    // Tick boxes toggle through the delegate; their cells open no editor.
    if (!hasCheckBox(col, row) && (!editable_ || !DoCanEditCell(col, row)))
        return false;
    // Plain cells get an item before the base class opens an editor on them.
    if (!hasCheckBox(col, row))
        itemAt(col, row);
    return QTableWidget::edit(index, trigger, event);
}

bool StringGrid::DoCanEditCell(int col, int row) {
    // With no handler set, every free cell may be edited.
    return !OnCanEditCell || OnCanEditCell(col, row);
}

void StringGrid::DoGetEditorItems(int col, int row, QStringList& items) {
    if (OnGetEditorItems)
        OnGetEditorItems(col, row, items);
}

void StringGrid::DoEditChange(int col, int row, const QString& text) {
    if (OnEditChange)
        OnEditChange(col, row, text);
}

void StringGrid::DoEditingDone(int col, int row) {
    if (OnEditingDone)
        OnEditingDone(col, row);
}

void StringGrid::DoComboChange(int col, int row, int itemIndex, const QString& text) {
    if (OnComboChange)
        OnComboChange(col, row, itemIndex, text);
}

void StringGrid::DoCheckBoxClick(int col, int row, bool state) {
    if (OnCheckBoxClick)
        OnCheckBoxClick(col, row, state);
}

void StringGrid::DoSelectCell(int col, int row) {
    if (OnSelectCell)
        OnSelectCell(col, row);
}

void StringGrid::DoClickCell(int col, int row) {
    if (OnClickCell)
        OnClickCell(col, row);
}

} // namespace orvi

#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace orvi {

class GridDelegate;
struct GridCells;

// How a cell is edited. Whole numbers take digits only (no sign); floating-point numbers take the
// user's locale decimal separator and no thousands separators.
enum class CellEditor { Text, ComboList, Integer, Float };

// A grid of text cells addressed (column, row). The first fixedRows rows and fixedCols columns are
// headings: shaded and never edited. Other cells edit with the editor of their cell or column once
// the owner allows it (OnCanEditCell); tick boxes toggle whatever the owner says about editing.
class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    void setFixedRows(int rows);
    int fixedRows() const { return fixedRows_; }
    void setFixedCols(int cols);
    int fixedCols() const { return fixedCols_; }
    bool isFixed(int col, int row) const { return row < fixedRows_ || col < fixedCols_; }

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Empties every cell of the row (tick boxes and shading included).
    void clearRow(int row);

    void addCheckBox(int col, int row, bool checked);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool isChecked(int col, int row) const;
    void setChecked(int col, int row, bool checked);

    // A horizontal gradient behind the cell's text; from == to for a plain colour.
    void setCellShade(int col, int row, const QColor& from, const QColor& to);
    void clearCellShade(int col, int row);

    // Images shown at the left of a cell's text, by index into the grid's image list. An index
    // without an image in the list is kept (and saved) but shows nothing.
    void setImageList(const QHash<int, QIcon>& images) { images_ = images; }
    void setCellImage(int col, int row, int index);
    void removeCellImage(int col, int row);
    int cellImage(int col, int row) const; // -1: none

    // Every cell text and image with the column widths and row heights, and back; setting
    // resizes the grid to the contents.
    GridCells contents() const;
    void setContents(const GridCells& cells);

    // The editor of a column, or of one cell (which wins over its column). A drop-down list
    // offers items (refreshed through OnGetEditorItems each time it opens) and takes no free text.
    void setColumnEditor(int col, CellEditor editor, const QStringList& items = {});
    void setCellEditor(int col, int row, CellEditor editor, const QStringList& items = {});
    CellEditor editorAt(int col, int row) const;
    QStringList editorItems(int col, int row) const;

    // Off: no cell opens an editor (tick boxes still toggle).
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }
    // Opens the cell's editor when the cell may be edited; false otherwise.
    bool editCell(int col, int row);
    bool editing() const { return state() == EditingState; }

    std::function<bool(int col, int row)> OnCanEditCell;
    std::function<void(int col, int row, QStringList& items)> OnGetEditorItems;
    // Every change of the text while a cell is edited.
    std::function<void(int col, int row, const QString& text)> OnEditChange;
    std::function<void(int col, int row)> OnEditingDone;
    // Raised after the cell holds the chosen text; the handler may change it.
    std::function<void(int col, int row, int itemIndex, const QString& text)> OnComboChange;
    // A tick box toggled by the user; state is the new one.
    std::function<void(int col, int row, bool state)> OnCheckBoxClick;
    std::function<void(int col, int row)> OnSelectCell;
    std::function<void(int col, int row)> OnClickCell;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

    virtual bool DoCanEditCell(int col, int row);
    virtual void DoGetEditorItems(int col, int row, QStringList& items);
    virtual void DoEditChange(int col, int row, const QString& text);
    virtual void DoEditingDone(int col, int row);
    virtual void DoComboChange(int col, int row, int itemIndex, const QString& text);
    virtual void DoCheckBoxClick(int col, int row, bool state);
    virtual void DoSelectCell(int col, int row);
    virtual void DoClickCell(int col, int row);

private:
    friend class GridDelegate;
    struct EditorSpec {
        CellEditor kind = CellEditor::Text;
        QStringList items;
    };
    EditorSpec editorSpec(int col, int row) const;
    QTableWidgetItem* itemAt(int col, int row);

    GridDelegate* delegate_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    bool editable_ = true;
    QHash<int, QIcon> images_;
    QHash<int, EditorSpec> columnEditors_;
    QHash<QPair<int, int>, EditorSpec> cellEditors_; // key (col, row)
};

} // namespace orvi

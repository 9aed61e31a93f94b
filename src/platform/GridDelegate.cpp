/*
 * Paints the cells of a StringGrid and creates their editors, passing what the user does back to
 * the grid through its Do* hooks. Painting lays a gradient or fixed-cell fill under the default
 * drawing. Combo-list cells get a QComboBox whose choice is committed and reported at once. Other
 * cells get a QLineEdit, limited by a validator for integer and decimal cells, that reports every
 * keystroke. Check-box clicks are found by comparing a cell's check state before and after the
 * default event handling.
 */
#include "GridDelegate.h"

#include "StringGrid.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <limits>

namespace orvi {

GridDelegate::GridDelegate(StringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const int col = index.column();
    const int row = index.row();
    // A shade is asked for explicitly, so it wins over the plain fixed-cell fill: the
    // species colour swatches sit in the fixed first column.
    if (const QVariant from = index.data(ShadeFromRole); from.isValid()) {
        // The shade runs left to right across the cell, from the ShadeFromRole colour to the
        // ShadeToRole colour.
        QLinearGradient gradient(option.rect.topLeft(), option.rect.topRight());
        gradient.setColorAt(0.0, from.value<QColor>());
        gradient.setColorAt(1.0, index.data(ShadeToRole).value<QColor>());
        painter->fillRect(option.rect, gradient);
    } else if (grid_.isFixed(col, row)) {
        painter->fillRect(option.rect, option.palette.button());
    }
    // The default painting comes last so that text, check box and focus are drawn over the fill.
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int col = index.column();
    const int row = index.row();
    const CellEditor kind = grid_.editorAt(col, row);
    if (kind == CellEditor::ComboList) {
        auto* combo = new QComboBox(parent);
        // The items come from editorItems, and that list is handed to DoGetEditorItems before it
        // fills the combo.
        QStringList items = grid_.editorItems(col, row);
        grid_.DoGetEditorItems(col, row, items);
        combo->addItems(items);
        // A choice ends the edit at once so that the owner sees the chosen text in the cell.
        connect(combo, &QComboBox::activated, this, [this, combo, col, row](int item) {
            // The lambda holds a const this, but commitData and closeEditor are non-const signals.
            // commitData comes first so the model already holds the chosen text when DoComboChange
            // runs.
            auto* self = const_cast<GridDelegate*>(this);
            emit self->commitData(combo);
            grid_.DoComboChange(col, row, item, combo->itemText(item));
            emit self->closeEditor(combo);
        });
        return combo;
    }
    // If the default editor for this cell's data is not a line edit, a plain QLineEdit is used
    // instead.
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!edit)
        edit = new QLineEdit(parent);
    if (kind == CellEditor::Integer) {
        // Only whole numbers from 0 up to the int maximum are accepted, so a minus sign cannot be
        // typed.
        edit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edit));
    } else if (kind == CellEditor::Float) {
        auto* validator = new QDoubleValidator(edit);
        QLocale locale;
        // With the user's locale the decimal separator follows the system, and group separators
        // such as the "," in "1,000" are refused.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        validator->setLocale(locale);
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    }
    connect(edit, &QLineEdit::textEdited, this,
            [this, col, row](const QString& text) { grid_.DoEditChange(col, row, text); });
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for text that is not among the items, which leaves the combo with
        // nothing chosen.
        combo->setCurrentIndex(combo->findText(index.data().toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Without a chosen item the cell keeps its text instead of being emptied.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A valid check state marks the cell as checkable. DoCheckBoxClick runs only when the default
    // handling actually changed that state.
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    const QVariant after = index.data(Qt::CheckStateRole);
    if (before.isValid() && before != after)
        grid_.DoCheckBoxClick(index.column(), index.row(),
                              after.value<Qt::CheckState>() == Qt::Checked);
    return handled;
}

} // namespace orvi

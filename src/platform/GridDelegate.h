#pragma once

#include <QStyledItemDelegate>

namespace orvi {

class StringGrid;

// Paints the headings and shaded cells of a StringGrid and creates its cell editors.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data roles holding a cell's shading.
    static constexpr int ShadeFromRole = Qt::UserRole + 1;
    static constexpr int ShadeToRole = Qt::UserRole + 2;
    // The index of the image a cell shows.
    static constexpr int ImageRole = Qt::UserRole + 3;

    explicit GridDelegate(StringGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    StringGrid& grid_;
};

} // namespace orvi

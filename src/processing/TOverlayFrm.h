#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Overlay": picks the chromatograms (or calibrations) to draw together. Entries move between
// "Available:" and "Overlayed:"; at least two must be overlaid.
class TOverlayFrm : public QDialog {
    Q_OBJECT
public:
    explicit TOverlayFrm(const QStringList& available, QWidget* parent = nullptr);

    // The entries of "Overlayed:" in their order.
    QStringList Overlayed() const;

    void btnAddClick();       // ">"
    void btnAddAllClick();    // ">>"
    void btnRemoveClick();    // "<"
    void btnRemoveAllClick(); // "<<"
    void btnOverlayClick();

    QListWidget* List1;
    QListWidget* List2;
    QPushButton* btnAdd;
    QPushButton* btnAddAll;
    QPushButton* btnRemove;
    QPushButton* btnRemoveAll;
    QPushButton* btnOverlay;
    QPushButton* btnCancel;

private:
    // Moves entries to the end of the other list, in their order; all or the selected.
    static void move(QListWidget* from, QListWidget* to, bool all);
};

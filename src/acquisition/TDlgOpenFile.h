#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The library of methods or chromatograms: lists "name,date,path" lines of one instrument
// type, adds files to the library and deletes them. The caller fills the list and reads the
// selected line once `accepted` is set.
class TDlgOpenFile : public QDialog {
    Q_OBJECT
public:
    explicit TDlgOpenFile(QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;

    QString folder; // the Methods or Graphs folder, with its trailing "/"
    int instrumentType = 0;
    bool accepted = false;

    // The selected line, empty when none.
    QString selectedLine() const;
    // Selects the line and accepts without showing the dialog.
    void acceptLine(int row);

    void btnAddClick();
    void btnDeleteClick();
    void OKBtnClick();
    void CancelBtnClick();
};

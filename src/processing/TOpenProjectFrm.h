#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Open Project": the list of project folders; opening needs a selection.
class TOpenProjectFrm : public QDialog {
    Q_OBJECT
public:
    TOpenProjectFrm(const QString& programFolder, QWidget* parent = nullptr);

    QString SelectedProject() const;

    QListWidget* op_Projects;
    QPushButton* op_Open;
    QPushButton* op_Cancel;

private:
    void OpenClick();
};

#pragma once

#include "ProjectNameDialog.h"

class QPushButton;

// "Save Project As": the new name of the open project.
class TSaveProjectAsFrm : public ProjectNameDialog {
    Q_OBJECT
public:
    TSaveProjectAsFrm(const QString& programFolder, QWidget* parent = nullptr);

    QPushButton* sa_Save;
    QPushButton* sa_Cancel;
};

#pragma once

#include "ProjectNameDialog.h"

class QPushButton;

// "New Project": the name and method of a project to create.
class TNewProjectFrm : public ProjectNameDialog {
    Q_OBJECT
public:
    TNewProjectFrm(const QString& programFolder, QWidget* parent = nullptr);

    TProjectMethod Method() const;

    QComboBox* np_Method;
    QPushButton* np_Create;
    QPushButton* np_Cancel;
};

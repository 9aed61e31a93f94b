#pragma once

#include "ProjectModel.h"

#include <QDialog>

class QSpinBox;
class QPushButton;

// "Settings": the three maximums; "Save Changes" accepts.
class TConfigFrm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigFrm(const ProjectLimits& limits, QWidget* parent = nullptr);

    ProjectLimits Limits() const;

    QSpinBox* SpinEdit1; // species
    QSpinBox* SpinEdit2; // standards, shown as "samples"
    QSpinBox* SpinEdit3; // samples, shown as "analysis samples"
    QPushButton* btnSave;
};

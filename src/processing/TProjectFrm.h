#pragma once

#include "ProjectNameDialog.h"

class QListWidget;
class QPushButton;

// "ORVI Calc Project": the start-up choice between reopening a project and creating one.
// Accepted with Choice() telling which; closing it any other way ends the program.
class TProjectFrm : public ProjectNameDialog {
    Q_OBJECT
public:
    enum class Choice { None, Create, Reopen };

    TProjectFrm(const QString& programFolder, QWidget* parent = nullptr);

    Choice choice() const { return choice_; }
    // The project chosen in "Current Projects".
    QString SelectedProject() const;
    TProjectMethod Method() const;

    QListWidget* p_Recent;
    QPushButton* p_Reopen;
    QComboBox* p_Method;
    QPushButton* p_Create;

private:
    void ReopenClick();
    void CreateClick();

    Choice choice_ = Choice::None;
};

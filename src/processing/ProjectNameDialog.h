#pragma once

#include "ProjectModel.h"

#include <QDialog>
#include <QValidator>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QFormLayout;
class QVBoxLayout;

// Refuses, as they are typed or pasted, the characters a folder name may not hold on the
// systems the projects are shared with: " * / : < > ? \ | and control characters.
class ProjectNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// The four project methods, in the order of TProjectMethod; the first selected.
void FillProjectMethods(QComboBox& combo);

// A dialog that asks for the name of a project that does not exist yet. The name field takes
// at most the 100 characters a project name may have; a refused name keeps the dialog open
// and shows why in a panel below the fields, which the dialog grows to show.
class ProjectNameDialog : public QDialog {
    Q_OBJECT
public:
    ProjectNameDialog(const QString& programFolder, const QString& caption,
                      const QString& nameObject, QWidget* parent = nullptr);

    QString ProjectName() const;
    QLineEdit& NameEdit() const { return *nameEdit_; }
    QLabel& NamePanel() const { return *namePanel_; }

protected:
    // Accepts the dialog when the name is accepted; otherwise shows the reason.
    void AcceptName();
    // The name field sits in a frame of fields (a group box without title and frame unless
    // the dialog gives it one); the dialog's other parts go above it or below it, always
    // above the panel.
    QGroupBox& Fields() const { return *fieldsBox_; }
    void AddField(const QString& label, QWidget* field);
    void InsertAbove(QWidget* widget);
    void AddBelow(QWidget* widget);

private:
    QString programFolder_;
    QLineEdit* nameEdit_;
    QLabel* namePanel_;
    QGroupBox* fieldsBox_;
    QFormLayout* fields_;
    QVBoxLayout* layout_;
};

#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QSpinBox;

// "Auto sampler Setting": model, port, probe depth and speed, the default relay file and the
// five racks, kept in "_config.ini" in the program folder. exec() returns Accepted once the
// settings are written.
class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetup(const QString& programFolder, QWidget* parent = nullptr);

    QComboBox* cbxSampler = nullptr;
    QComboBox* cbxComPort = nullptr;
    QSpinBox* speZposition = nullptr;
    QComboBox* cbxProbeSpeed = nullptr;
    QComboBox* cbxRelayFile = nullptr;
    std::array<QComboBox*, 5> cbxRack{};

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    QString configPath() const;

    QString programFolder_;
};

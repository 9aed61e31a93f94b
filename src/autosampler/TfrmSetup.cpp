/*
 * Builds the sampler set-up dialog. Its combo boxes and spin box are filled once at construction,
 * and each time the dialog is shown their selections are reloaded from the config file in the
 * program folder. The port list comes from the ports found on the machine and the relay list from
 * the relay settings folder. On OK, btnOKClick checks that a port, a relay file and every rack
 * size are chosen, writes the values back, and accepts only once every value is written. A missing
 * choice or an ini write error keeps the dialog open.
 */
#include "TfrmSetup.h"

#include "ComPort.h"
#include "CustomUtils.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "SamplerSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace orvi::autosampler;

namespace {

// Creates a named combo box with the given items; the parent widget takes ownership of it.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// Selects the entry whose text is exactly `text`; none when there is no such entry.
void selectText(QComboBox* box, const QString& text) {
    // findText gives -1 when nothing matches, which clears the selection. A stored value that is
    // no longer offered therefore leaves the box empty, and OK then rejects an empty port, relay
    // file or rack.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TfrmSetup::TfrmSetup(const QString& programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(programFolder) {
    setObjectName("frmSetup");
    setWindowTitle("Auto sampler Setting");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    cbxSampler = list(group, "cbxSampler", {kSupportedModel});
    form->addRow("Model", cbxSampler);

    // Ports that exist, as the port map names them; the first is chosen until the file says.
    cbxComPort = list(group, "cbxComPort", {});
    for (int number : orvi::ComPort::existingPorts()) {
        cbxComPort->addItem(QString::number(number));
        // processEvents lets pending events run between ports while the list is filled.
        QApplication::processEvents();
    }
    cbxComPort->setCurrentIndex(cbxComPort->count() > 0 ? 0 : -1);
    form->addRow("COM Port", cbxComPort);

    speZposition = new QSpinBox(group);
    speZposition->setObjectName("speZposition");
    speZposition->setRange(0, kMaxProbeDepth);
    speZposition->setToolTip("Set value between 0 -160");
    form->addRow("Probe depth", speZposition);

    // The speed is stored as this list's index, so the order is part of the stored format: index
    // 1, Medium, is the default read back.
    cbxProbeSpeed = list(group, "cbxProbeSpeed", {"Fast", "Medium", "Slow", "Septum"});
    cbxProbeSpeed->setToolTip("Default Medium");
    form->addRow("Probe Speed", cbxProbeSpeed);

    QStringList relayFiles = Utils().ListFiles(programFolder_ + "/Relay Setting/", "*.rly");
    relayFiles.removeFirst(); // this list offers no empty entry
    cbxRelayFile = list(group, "cbxRelayFile", relayFiles);
    form->addRow("Trigger File", cbxRelayFile);

    // Rack 0 holds the standards; racks 0 and 4 take only the six-tube rack.
    const QStringList small{"6"};
    const QStringList large{"21", "24", "40", "60", "90"};
    // Each rack box is named cbxRack followed by its index, for example cbxRack2, and labelled
    // "Rack 2".
    for (int r = 0; r < 5; ++r) {
        const QByteArray name = "cbxRack" + QByteArray::number(r);
        cbxRack[r] = list(group, name.constData(), r == 0 || r == 4 ? small : large);
        form->addRow(QString("Rack %1").arg(r), cbxRack[r]);
    }
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    // OK goes through btnOKClick, which accepts only after writing; Cancel rejects at once and
    // writes nothing.
    connect(ok, &QPushButton::clicked, this, &TfrmSetup::btnOKClick);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString TfrmSetup::configPath() const {
    return programFolder_ + "/" + kConfigFileName;
}

// The base class handles the event first, then the selections are reloaded from the file, so a
// reopened dialog drops edits that were cancelled before.
void TfrmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSetup::FormShow() {
    const orvi::IniFile ini(configPath());
    selectText(cbxSampler, ini.readString(kSetupSection, "Sampler", "None"));
    // The port is stored as a number and matched as text: SamplerPort 3 selects the entry "3".
    selectText(cbxComPort, QString::number(ini.readInteger(kSetupSection, "SamplerPort", 1)));
    const QString racks = ini.readString(kSetupSection, "Racks", "");
    if (!racks.isEmpty()) {
        // Racks is a comma list in rack order; for example, "6,24,40,60,6" selects 6 for rack 0
        // and 24 for rack 1. Missing entries come back empty from value() and clear those boxes.
        const QStringList counts = Utils().Split(',', racks);
        for (int r = 0; r < 5; ++r)
            selectText(cbxRack[r], counts.value(r));
    }
    const int speed = ini.readInteger(kSetupSection, "ProbeSpeed", 1);
    // A stored index outside the list leaves no speed selected.
    cbxProbeSpeed->setCurrentIndex(speed >= 0 && speed < cbxProbeSpeed->count() ? speed : -1);
    const QString relay = ini.readString(kSetupSection, "RelayFile", "");
    // An empty or missing RelayFile falls back to default.rly, which is selected only if that file
    // is in the list.
    selectText(cbxRelayFile, relay.isEmpty() ? QString("default.rly") : relay);
    speZposition->setValue(ini.readInteger(kSetupSection, "Zposition", kMaxProbeDepth));
    // Whatever the file held, the model box ends on its first entry, the only one it offers.
    cbxSampler->setCurrentIndex(0);
}

void TfrmSetup::btnOKClick() {
    if (cbxComPort->currentText().isEmpty()) {
        orvi::showError("COM PORT not selected");
        return;
    }
    if (cbxRelayFile->currentText().isEmpty()) {
        orvi::showError("Trigger file not selected");
        return;
    }
    QStringList racks;
    for (int r = 0; r < 5; ++r) {
        // A rack left without a size would store a set-up that cannot be read back.
        if (cbxRack[r]->currentText().isEmpty()) {
            orvi::showError(QString("Rack %1 not selected").arg(r));
            return;
        }
        racks << cbxRack[r]->currentText();
    }
    try {
        orvi::IniFile ini(configPath());
        ini.writeString(kSetupSection, "Sampler", cbxSampler->currentText());
        // SamplerPort is written only when the port text parses as a number; otherwise that key is
        // not written.
        bool number = false;
        const int port = cbxComPort->currentText().toInt(&number);
        if (number)
            ini.writeInteger(kSetupSection, "SamplerPort", port);
        ini.writeString(kSetupSection, "Tray", "None");
        // The racks are joined in rack order, the same format FormShow splits again.
        ini.writeString(kSetupSection, "Racks", racks.join(','));
        ini.writeInteger(kSetupSection, "Zposition", speZposition->value());
        ini.writeInteger(kSetupSection, "ProbeSpeed", cbxProbeSpeed->currentIndex());
        ini.writeString(kSetupSection, "RelayFile", cbxRelayFile->currentText());
    } catch (const orvi::IniFileError& e) {
        // Nothing was accepted: the dialog stays open so that the user sees what failed.
        orvi::showError(QString::fromStdString(e.what()));
        return;
    }
    accept();
}

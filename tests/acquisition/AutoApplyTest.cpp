#include "OrviRig.h"
#include "TfrmMethod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace orvi;
using Model = DetectorSimulator::Model;

using AutoApply = OrviRig;

// The box read from "chrom.ini" decides whether the panel sends each change at once: checked,
// a new gain goes to the detector directly and Apply is not offered; clear, the panel only
// stores it and Apply is the way to send it.
TEST_F(AutoApply, settingFromTheSettingsFile_governsThePanelAfterInitialisation) {
    const struct {
        const char* value;
        bool direct;
    } cases[] = {{"1", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeFile("chrom.ini", QByteArray("[Instrument Communication Settings]\r\nComPort=COM7\r\n"
                                          "DataBits=8\r\n[Application Settings]\r\n"
                                          "ApplySettingsDirect=") +
                                   c.value + "\r\n");
        dialogs.expectMessage(MsgKind::Warning, kMethodsMissing, ModalResult::OK);
        startInitialised(Model::FirstType);
        dialogs.verify();
        lineThrough();
        sim->clearLog();

        TAuralisInstCtrlPanTwo& panel = form->panel();
        EXPECT_EQ(form->frmMethod->cbxAutoApply->isChecked(), c.direct);
        EXPECT_EQ(panel.ApplySettingsDirect(), c.direct);
        EXPECT_EQ(panel.btnSetPumpSpeed->isEnabled(), c.direct);
        EXPECT_EQ(panel.btnSetCurrent->isEnabled(), c.direct);
        EXPECT_EQ(form->btnApplySettings->isEnabled(), !c.direct);

        // The operator picks gain 1000 in Ratio mode: the detector command is !BC0.
        panel.cbxGain->setCurrentIndex(3);
        emit panel.cbxGain->activated(3);
        quietPanel();
        lineThrough();
        EXPECT_EQ(panel.Gain(), 3);
        EXPECT_EQ(sim->commands().contains("!BC0"), c.direct);
        form.reset();
    }
}

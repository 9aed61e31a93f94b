#pragma once

#include "AutosamplerSimulator.h"
#include "Clock.h"
#include "ModalScript.h"
#include "PortMap.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TForm1.h"
#include "TempFolder.h"

#include <QDir>
#include <memory>

// The autosampler program's main window in a program folder of its own, with methods, relay
// files and a sequences folder, and the 63.140 simulator on COM3 of a port map.
struct FormRig {
    static constexpr int kComNumber = 3;
    static constexpr double kTimeScale = 20.0;

    TempFolder folder;
    orvi::ScriptedDialogs dialogs;
    std::unique_ptr<orvi::AutosamplerSimulator> sim =
        std::make_unique<orvi::AutosamplerSimulator>();
    std::unique_ptr<TForm1> form;

    FormRig() {
        orvi::Clock::setTimeScale(kTimeScale);
        orvi::PortMap::write(folder.path("comports.ini"), {{kComNumber, sim->devicePath()}});
        qputenv("ORVI_COMPORTS", folder.path("comports.ini").toLocal8Bit());
        QDir dir(folder.folder());
        dir.mkpath("Methods");
        dir.mkpath("Relay Setting");
        dir.mkpath("Sequences");
        folder.put("Methods/Arsenic.smf", "[Method]\r\n");
        folder.put("Methods/Selenium.smf", "[Method]\r\n");
        folder.put("Relay Setting/default.rly", "[initialisation]\r\n");
        folder.put("Relay Setting/wash.rly", "[abort]\r\n");
    }

    static QByteArray config(const QByteArray& racks = "6,60,60,21,6",
                             const QByteArray& extra = "") {
        return "[Setup]\r\nSampler=63.140\r\nSamplerPort=3\r\nTray=None\r\nRacks=" + racks +
               "\r\nZposition=150\r\nProbeSpeed=2\r\nRelayFile=default.rly\r\n" + extra;
    }
    void writeConfig(const QByteArray& text) { folder.put("_config.ini", text); }

    // The window, with its start-up initialisation held back unless asked for.
    TForm1& create(bool initialise = false) {
        form = std::make_unique<TForm1>(nullptr, folder.folder());
        if (!initialise)
            form->InitialiseTimer.stop();
        return *form;
    }
    orvi::StringGrid& grid() { return *form->grdSequence; }

    // Fills columns 2..9 of a row.
    void fillRow(int row, const QStringList& columns2to9) {
        for (int i = 0; i < columns2to9.size(); ++i)
            grid().setCell(2 + i, row, columns2to9[i]);
    }

    static bool waitFor(const std::function<bool()>& done) { return orvi::waitUntil(done, 400000); }
};

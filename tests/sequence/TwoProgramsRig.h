#pragma once

#include "AutosamplerSimulator.h"
#include "ChromatogramView.h"
#include "Clock.h"
#include "CopyData.h"
#include "DetectorSimulator.h"
#include "IniFile.h"
#include "InterAppMessage.h"
#include "Library.h"
#include "MethodFile.h"
#include "PortMap.h"
#include "ScriptedDialogs.h"
#include "SequenceTable.h"
#include "StringGrid.h"
#include "TForm1.h"
#include "TMainForm.h"
#include "TempFolder.h"

#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

// ORVI and AutoORVI in one folder, as in the laboratory: ORVI's start-up folder is AutoORVI's
// program folder, so both find "Methods" and AutoORVI finds the chromatograms in "Graphs". The
// detector simulator is on COM7, the 63.140 simulator on COM3. The methods Arsenic and Selenium
// run one minute, a second at this time scale.
//
// Every message either program sends is traced in `messages`: "A 30" for a code from AutoORVI,
// "O 6" for one from ORVI, "A data S1_01" for run data.
struct TwoPrograms : ::testing::Test {
    static constexpr double kTimeScale = 60.0;

    TempFolder folder;
    orvi::DetectorSimulator detector;
    orvi::AutosamplerSimulator sampler;
    orvi::ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> orvi;
    std::unique_ptr<TForm1> autoOrvi;
    QStringList messages;

    TwoPrograms() {
        orvi::Clock::setTimeScale(kTimeScale);
        detector.setModel(orvi::DetectorSimulator::Model::FirstType);
        detector.setReadingsPerSecond(4); // at this time scale
        orvi::PortMap::write(folder.path("comports.ini"),
                             {{7, detector.devicePath()}, {3, sampler.devicePath()}});
        qputenv("ORVI_COMPORTS", folder.path("comports.ini").toLocal8Bit());
        QDir dir(folder.folder());
        for (const char* sub : {"Methods", "Graphs", "Relay Setting", "Sequences"})
            dir.mkpath(sub);
        folder.put("chrom.ini",
                   "[Instrument Communication Settings]\r\nComPort=COM7\r\n"
                   "DataBits=8\r\n[Application Settings]\r\nApplySettingsDirect=0\r\n");
        folder.put("_config.ini", "[Setup]\r\nSampler=63.140\r\nSamplerPort=3\r\nTray=None\r\n"
                                  "Racks=6,60,60,21,6\r\nZposition=150\r\nProbeSpeed=2\r\n"
                                  "RelayFile=default.rly\r\n");
        folder.put("Relay Setting/default.rly", "[abort]\r\nd,0,0\r\n");
        for (const char* method : {"Arsenic", "Selenium"})
            writeMethod(method);
        orvi::CopyData::setSpy([this](const QString& className, const QString&, quint32 word,
                                      const QByteArray& bytes) {
            const orvi::TInterAppMessage m = orvi::TInterAppMessage::fromBytes(bytes);
            const QString from = className == "TMainForm" ? "A " : "O ";
            messages << from + (word == 1 ? "data " + m.runFileName() : QString::number(m.Code));
        });
    }
    ~TwoPrograms() override {
        orvi::CopyData::setSpy({});
        // The windows are not asked whether they may close: the test is over.
        autoOrvi.reset();
        orvi.reset();
    }

    // A method of the first instrument type listed in the method library.
    void writeMethod(const QString& name) const {
        const QString methods = folder.path("Methods") + "/";
        const QString path = orvi::methodFilePath(methods, name);
        {
            orvi::IniFile ini(path);
            orvi::writeInstrumentSection(
                ini, ADovrel_HPLC,
                TInstrumentSettings{
                    .Gain = 1, .Mode = 2, .Pump1 = 50, .Pump2 = 50, .AnalysisTime = 1},
                4);
        }
        ASSERT_TRUE(UpdateLibraryEntry(methods, path, ADovrel_HPLC, true,
                                       orvi::Clock::dateTimeNow(), [] { return true; }));
    }

    static bool waitFor(const std::function<bool()>& done) {
        return orvi::waitUntil(done, int(120000 * kTimeScale));
    }

    // ORVI started and its detector initialised.
    void startOrvi() {
        orvi = std::make_unique<TMainForm>(nullptr, folder.folder());
        orvi->show();
        ASSERT_TRUE(waitFor([this] {
            return !orvi->InitializeInstrumentTimer.isActive() && orvi->isEnabled() &&
                   orvi->request.code != 11;
        }));
    }
    // AutoORVI started and its autosampler initialised; the simulator's log starts after that.
    void startAutoOrvi() {
        autoOrvi = std::make_unique<TForm1>(nullptr, folder.folder());
        autoOrvi->show();
        ASSERT_TRUE(waitFor([this] { return autoOrvi->SamplerReady && !sampler.busy(); }));
        sampler.clearLog();
    }
    void startBoth() {
        startOrvi();
        startAutoOrvi();
        messages.clear();
    }

    // Columns 2..9 of a sequence row.
    void row(int r, const QStringList& columns2to9) {
        for (int i = 0; i < columns2to9.size(); ++i)
            autoOrvi->grdSequence->setCell(orvi::autosampler::colInclude + i, r, columns2to9[i]);
    }
    bool sequenceOver() const { return !autoOrvi->SequenceRunning && !orvi->running; }
    // Once a recording has points, stopping it is no silent run.
    bool recordingWithPoints() const {
        return orvi->running && orvi->activeChromatogram() &&
               orvi->activeChromatogram()->hasPoints();
    }

    // The names listed in "Graph.lib", in order.
    QStringList graphLibrary() const {
        QStringList names;
        const auto entries =
            orvi::readLibraryEntries(orvi::libraryIndexPath(folder.path("Graphs") + "/"));
        if (entries)
            for (const orvi::LibraryEntry& e : *entries)
                names << QFileInfo(e.path).completeBaseName();
        return names;
    }
    // The moves and relay writes that reached the autosampler, in order.
    QStringList movesAndRelays() const {
        QStringList out;
        for (const auto& c : sampler.log())
            if (c.command.startsWith("move_sample") || c.command.startsWith("relay_write"))
                out << QString::fromLatin1(c.command);
        return out;
    }
    int logCount(const QString& line) const {
        int n = 0;
        for (int i = 0; i < autoOrvi->lbxLog->count(); ++i)
            n += autoOrvi->lbxLog->item(i)->text() == line;
        return n;
    }
};

// Prepares a start-up folder for the acquisition program against the simulated detector:
//   make-example-workspace <folder> [COM number of the detector, default 1]
// creates <folder>/Methods and <folder>/Graphs, "chrom.ini" naming the detector's port with the
// method's detector settings, and the method "Arsenic speciation" (second instrument type, a
// ten-minute run) listed in Methods/Method.lib. Existing files are left as they are, so a user's
// own settings survive.
//   make-example-workspace <folder> <detector COM> --pyrolysis <controller COM>
// prepares the pyrolysis build's folder instead: "chrom.ini" also uses the furnace controller
// and holds a two-stage sequence, and the method "Pyrolysis two stages" carries it too.

#include "Clock.h"
#include "IniFile.h"
#include "InstrumentSettings.h"
#include "Library.h"
#include "MethodFile.h"
#include "PyrolysisSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString MethodName = QStringLiteral("Arsenic speciation");
constexpr int FilterFactor = 4;
const TInstrumentSettings ArsenicSettings{.Gain = 2,
                                          .Mode = 2,
                                          .AnalysisGas = true,
                                          .DryerGas = true,
                                          .Pump1 = 50,
                                          .Pump2 = 50,
                                          .AnalysisTime = 10,
                                          .PrimaryCurrent = 25.0f,
                                          .BoostCurrent = 35.0f};

// The settings a session with the method loaded leaves behind, so the detector starts with its
// pumps running and its lamp lit rather than with nothing set.
void writeSettings(const QString& path, int com) {
    if (QFileInfo::exists(path))
        return;
    orvi::IniFile ini(path);
    ini.writeString("Instrument Communication Settings", "InstrumentType", "ATamsolan_HPLC");
    ini.writeString("Instrument Communication Settings", "ComPort", QString("COM%1").arg(com));
    orvi::writeInstrumentSection(ini, ATamsolan_HPLC, ArsenicSettings, FilterFactor);
}

void writeMethod(const QString& methodsFolder) {
    const QString path = orvi::methodFilePath(methodsFolder, MethodName);
    if (QFileInfo::exists(path))
        return;
    orvi::IniFile ini(path);
    orvi::writeInstrumentSection(ini, ATamsolan_HPLC, ArsenicSettings, FilterFactor);
    orvi::ScaleSettings scale;
    scale.maximumX = "10";
    scale.maximumY = "400";
    orvi::writeScaleSettings(ini, scale);
    orvi::writeNotes(ini, ConvertNotes(TNotesConversion::lfcr2char,
                                       "Arsenic species AsIII, DMA, MMA and AsV\r\n"
                                       "Anion exchange column, phosphate buffer"));
    UpdateLibraryEntry(methodsFolder, path, ATamsolan_HPLC, true, orvi::Clock::dateTimeNow(),
                       [] { return true; });
}

// Two stages of five minutes in all: 150 degrees after a minute's ramp, held a minute, then 300
// degrees after another minute's ramp, held two.
const orvi::pyrolysis::Sequence TwoStages = {{"150", "1", "1"}, {"300", "1", "2"}, {}, {}, {}};
const QString PyrolysisMethodName = QStringLiteral("Pyrolysis two stages");
const TInstrumentSettings PyrolysisSettings{.Gain = 1,
                                            .Mode = 2,
                                            .AnalysisGas = true,
                                            .DryerGas = true,
                                            .Pump1 = 40,
                                            .Pump2 = 40,
                                            .AnalysisTime = 5};

void writePyrolysisSettings(const QString& path, int com, int controllerCom) {
    if (QFileInfo::exists(path))
        return;
    orvi::IniFile ini(path);
    ini.writeString("Instrument Communication Settings", "InstrumentType", "ADovrel_HPLC");
    ini.writeString("Instrument Communication Settings", "ComPort", QString("COM%1").arg(com));
    orvi::pyrolysis::writeSequence(ini, TwoStages);
    TTempController controller;
    controller.UsePyrolysis = true;
    controller.ComPort = controllerCom;
    orvi::pyrolysis::writeTempController(ini, controller);
    orvi::writeInstrumentSection(ini, ADovrel_HPLC, PyrolysisSettings, FilterFactor);
}

void writePyrolysisMethod(const QString& methodsFolder) {
    const QString path = orvi::methodFilePath(methodsFolder, PyrolysisMethodName);
    if (QFileInfo::exists(path))
        return;
    orvi::IniFile ini(path);
    orvi::writeInstrumentSection(ini, ADovrel_HPLC, PyrolysisSettings, FilterFactor);
    orvi::pyrolysis::writeSequence(ini, TwoStages);
    orvi::writeNotes(ini, ConvertNotes(TNotesConversion::lfcr2char,
                                       "Mercury released from a solid sample in the cracker"));
    UpdateLibraryEntry(methodsFolder, path, ADovrel_HPLC, true, orvi::Clock::dateTimeNow(),
                       [] { return true; });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-example-workspace <folder> [detector COM number]\n");
        return 2;
    }
    const int com = args.size() > 2 ? args[2].toInt() : 1;
    const int controllerCom = args.size() > 4 && args[3] == "--pyrolysis" ? args[4].toInt() : 0;
    QDir folder(args[1]);
    if (!folder.mkpath("Methods") || !folder.mkpath("Graphs")) {
        std::fprintf(stderr, "cannot create the folders in %s\n", qPrintable(args[1]));
        return 1;
    }
    try {
        if (controllerCom > 0) {
            writePyrolysisSettings(folder.filePath("chrom.ini"), com, controllerCom);
            writePyrolysisMethod(folder.absolutePath() + "/Methods/");
            std::printf("start-up folder %s: chrom.ini (detector on COM%d, furnace controller on "
                        "COM%d), method \"%s\"\n",
                        qPrintable(folder.absolutePath()), com, controllerCom,
                        qPrintable(PyrolysisMethodName));
            return 0;
        }
        writeSettings(folder.filePath("chrom.ini"), com);
        writeMethod(folder.absolutePath() + "/Methods/");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("start-up folder %s: chrom.ini (detector on COM%d), method \"%s\"\n",
                qPrintable(folder.absolutePath()), com, qPrintable(MethodName));
    return 0;
}

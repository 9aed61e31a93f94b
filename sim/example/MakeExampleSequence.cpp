// Prepares the autosampler program's folder beside the acquisition program:
//   make-example-sequence <folder> [COM number of the autosampler, default 3]
// writes "_config.ini" (a 63.140 with racks of 6, 60, 60, 21 and 6 tubes), the relay file
// "Relay Setting/default.rly" and the sequence "Sequences/Arsenic example.asq": two arsenic
// standards from the standards rack, the second run three times, and a river sample, all with
// the method "Arsenic speciation". Existing files are left as they are.

#include "IniFile.h"
#include "SamplerSettings.h"
#include "SequenceFile.h"
#include "SequenceTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace orvi::autosampler;

namespace {

void writeConfig(const QString& path, int com) {
    if (QFileInfo::exists(path))
        return;
    orvi::IniFile ini(path);
    ini.writeString(kSetupSection, "Sampler", kSupportedModel);
    ini.writeInteger(kSetupSection, "SamplerPort", com);
    ini.writeString(kSetupSection, "Tray", "None");
    ini.writeString(kSetupSection, "Racks", "6,60,60,21,6");
    ini.writeInteger(kSetupSection, "Zposition", 150);
    ini.writeInteger(kSetupSection, "ProbeSpeed", 1);
    ini.writeString(kSetupSection, "RelayFile", "default.rly");
}

bool writeRelayFile(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Relay a drives the sample loop's valve: open while the probe draws, closed after the run.
    file.write("' Loop valve on relay a\r\n"
               "[before autosampler move]\r\n"
               "a,1,2\r\n"
               "[after data collection]\r\n"
               "a,0,0\r\n"
               "z,0,5\r\n");
    return true;
}

void writeSequence(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    orvi::GridCells grid = newSequenceGrid();
    struct Row {
        const char* file;
        int position;
        int runs;
        const char* type;
        const char* information;
    };
    // Standards in rack 0, the sample in rack 1; the second standard is run three times.
    const Row rows[] = {{"Std 2 ugL", 1, 1, "Standard", "As 2 ug/L"},
                        {"Std 10 ugL", 2, 3, "Standard", "As 10 ug/L"},
                        {"River A", 7, 1, "Sample", "upstream of the weir"}};
    int row = 1;
    for (const Row& r : rows) {
        grid.setCell(colInclude, row, "Yes");
        grid.setCell(colFileName, row, r.file);
        grid.setCell(colPosition, row, QString::number(r.position));
        grid.setCell(colMethod, row, "Arsenic speciation.smf");
        grid.setCell(colRuns, row, QString::number(r.runs));
        grid.setCell(colIgnoreWarning, row, "Yes");
        grid.setCell(colRelayFile, row, "default.rly");
        grid.setCell(colType, row, r.type);
        grid.setCell(colSampleInformation, row, r.information);
        ++row;
    }
    writeSequenceFile(path, grid);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-example-sequence <folder> [autosampler COM number]\n");
        return 2;
    }
    const int com = args.size() > 2 ? args[2].toInt() : 3;
    QDir folder(args[1]);
    if (!folder.mkpath("Relay Setting") || !folder.mkpath("Sequences")) {
        std::fprintf(stderr, "cannot create the folders in %s\n", qPrintable(args[1]));
        return 1;
    }
    try {
        writeConfig(folder.filePath(kConfigFileName), com);
        if (!writeRelayFile(folder.filePath("Relay Setting/default.rly")))
            throw std::runtime_error("cannot write the relay file");
        writeSequence(folder.filePath("Sequences/Arsenic example.asq"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("autosampler folder %s: _config.ini (63.140 on COM%d), default.rly, "
                "\"Arsenic example\"\n",
                qPrintable(folder.absolutePath()), com);
    return 0;
}

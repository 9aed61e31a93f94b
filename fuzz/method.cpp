// Method files (".smf"): both instrument sections, the chart scale and the notes.
#include "FuzzInput.h"
#include "IniFile.h"
#include "MethodFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        orvi::fuzz::writeFile(QStringLiteral("method.smf"), QByteArrayView(data, qsizetype(size)));
    const orvi::IniFile ini(path);
    // Each of the two instrument types reads its own section and filter factor from the same file;
    // the results are dropped, since only the reading is exercised.
    for (const TInstrumentType type : {ADovrel_HPLC, ATamsolan_HPLC}) {
        TInstrumentSettings settings;
        orvi::readInstrumentSection(ini, type, settings);
        orvi::readFilterFactor(ini, type);
    }
    orvi::readScaleSettings(ini);
    // The notes go through the char2lfcr conversion as well as the read.
    ConvertNotes(TNotesConversion::char2lfcr, orvi::readNotes(ini));
    return 0;
}

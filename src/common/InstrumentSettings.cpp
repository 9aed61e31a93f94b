/*
 * Converts detector settings to and from the packed 30-byte little-endian record that chromatogram
 * files hold, one field at a fixed offset at a time, so the layout does not depend on the host. It
 * also gives the text names the two instrument types go by.
 */
#include "InstrumentSettings.h"

#include "LittleEndian.h"

TInstrumentSettings::Bytes TInstrumentSettings::encode() const {
    Bytes out{};
    char* p = out.data();
    orvi::le::putInt32(p + 0, Gain);
    orvi::le::putInt32(p + 4, Mode);
    // The Booleans go out as exactly 0 or 1, one byte each at offsets 8 and 9.
    p[8] = AnalysisGas ? 1 : 0;
    p[9] = DryerGas ? 1 : 0;
    orvi::le::putInt32(p + 10, Pump1);
    orvi::le::putInt32(p + 14, Pump2);
    orvi::le::putInt32(p + 18, AnalysisTime);
    orvi::le::putFloat(p + 22, PrimaryCurrent);
    orvi::le::putFloat(p + 26, BoostCurrent);
    return out;
}

TInstrumentSettings TInstrumentSettings::decode(const char* p) {
    TInstrumentSettings s;
    s.Gain = orvi::le::getInt32(p + 0);
    s.Mode = orvi::le::getInt32(p + 4);
    s.AnalysisGas = p[8] != 0;
    s.DryerGas = p[9] != 0;
    s.Pump1 = orvi::le::getInt32(p + 10);
    s.Pump2 = orvi::le::getInt32(p + 14);
    s.AnalysisTime = orvi::le::getInt32(p + 18);
    s.PrimaryCurrent = orvi::le::getFloat(p + 22);
    s.BoostCurrent = orvi::le::getFloat(p + 26);
    return s;
}

namespace orvi {

QString instrumentSectionName(TInstrumentType type) {
    // Any value other than ATamsolan_HPLC gets the ADovrel name, including a number outside the
    // enum.
    return type == ATamsolan_HPLC ? QStringLiteral("ATamsolan") : QStringLiteral("ADovrel");
}

QString instrumentTypeName(TInstrumentType type) {
    return type == ATamsolan_HPLC ? QStringLiteral("ATamsolan_HPLC")
                                  : QStringLiteral("ADovrel_HPLC");
}

} // namespace orvi

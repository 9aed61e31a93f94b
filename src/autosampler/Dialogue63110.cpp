/*
 * Builds the bytes sent to the device: a command letter or a position text, plus a carriage
 * return.
 */
#include "Dialogue63110.h"

#include "Text.h"

namespace orvi::autosampler::d63110 {

QByteArray command(char letter) {
    return QByteArray(1, letter) + "\r";
}

QByteArray position(const QString& entry) {
    return toCp1252(entry) + "\r";
}

} // namespace orvi::autosampler::d63110

/*
 * Builds the 63.130's framed register commands: the write helpers produce register writes, and
 * block wraps any list of them into the full sequence to send.
 */
#include "Dialogue63130.h"

#include "Text.h"

namespace orvi::autosampler::d63130 {

namespace {

QByteArray framed(const QByteArray& text) {
    return "\n" + text + "\r";
}

// write('a', "12/3") gives "\nEa12/3\r": the letter E, the register letter, then the value.
QByteArray write(char reg, const QString& value) {
    return framed(QByteArray("E") + reg + toCp1252(value));
}

// Register h holds the travel height; 99 lifts the probe clear of the tubes before the arm moves.
QByteArray travelHeight() {
    return write('h', "99");
}

} // namespace

// For homeWrites this yields six commands: D1, O1, Eh99, Ea0/0, O1, B, each framed.
QList<QByteArray> block(const QList<QByteArray>& writes) {
    QList<QByteArray> commands{framed("D1"), framed("O1")};
    commands += writes;
    commands += {framed("O1"), framed("B")};
    return commands;
}

QList<QByteArray> homeWrites() {
    return {travelHeight(), write('a', kHome)};
}

QList<QByteArray> washWrites() {
    return {travelHeight(), framed("Ef")};
}

QList<QByteArray> positionWrites(const QString& entry, const QString& depth) {
    return {travelHeight(), write('a', entry), write('b', depth)};
}

QList<QByteArray> moveToWrites(const QString& entry) {
    return {travelHeight(), write('a', entry)};
}

QList<QByteArray> probeWrites(const QString& height) {
    return {write('b', height)};
}

} // namespace orvi::autosampler::d63130

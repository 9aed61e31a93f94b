/*
 * Builds the 63.140's command texts and, from the five rack sizes, both the position table used
 * for addressing and the set-up calls that declare the racks to the device.
 */
#include "Dialogue63140.h"

#include "Text.h"

namespace orvi::autosampler::d63140 {

namespace {

// call("move_z", "160") gives "move_z(160)\r"; the arguments go in as text.
QByteArray call(const QByteArray& function, const QString& arguments) {
    return function + "(" + toCp1252(arguments) + ")\r";
}

} // namespace

QByteArray positionRead() {
    return "position_read\r";
}

QByteArray reset() {
    return "reset\r";
}

QByteArray moveZ(const QString& depth) {
    return call("move_z", depth);
}

QByteArray moveXY(const QString& entry) {
    return call("move_xy", entry);
}

QByteArray moveSample(const QString& entry) {
    return call("move_sample", entry);
}

QByteArray homeXY() {
    return moveXY("9,55");
}

QByteArray washXY() {
    return moveXY("13,14");
}

QByteArray washSample() {
    return moveSample("0,0");
}

// relayWrite('a', 1) gives "relay_write(a,1)\r".
QByteArray relayWrite(char relay, int state) {
    return call("relay_write", QString("%1,%2").arg(QChar::fromLatin1(relay)).arg(state));
}

QByteArray setMaterial(const QString& material) {
    return call("set_mat", material);
}

QByteArray setRack(int rack, int count) {
    return call("set_rack", QString("%1,%2").arg(rack).arg(count));
}

// Racks {2,1,0,0,0} give [depth, "0,1", "0,2", "1,1"]: tubes count from 1, racks from 0.
QStringList positionTable(const QString& depth, const std::array<int, 5>& racks) {
    QStringList table{depth};
    for (int r = 0; r < 5; ++r) {
        for (int k = 1; k <= racks[r]; ++k)
            table.append(QString("%1,%2").arg(r).arg(k));
    }
    return table;
}

// Always six commands: set_mat(0) and one set_rack per rack, zero-sized racks included.
QList<QByteArray> rackSetupCommands(const std::array<int, 5>& racks) {
    QList<QByteArray> commands{setMaterial("0")};
    for (int r = 0; r < 5; ++r)
        commands.append(setRack(r, racks[r]));
    return commands;
}

} // namespace orvi::autosampler::d63140

/*
 * Builds the Cetac's keyword commands and the position strings for its tubes; positionTable
 * produces "size,row-column-depth" entries of the form that splitTube and withoutDepth take apart.
 */
#include "DialogueCetac.h"

#include "Text.h"

namespace orvi::autosampler::dcetac {

namespace {

QByteArray line(const QByteArray& keyword, const QString& argument = {}) {
    return keyword + toCp1252(argument) + "\r";
}

} // namespace

QByteArray home() {
    return line("HOME");
}

QByteArray rinse() {
    return line("RINSE");
}

QByteArray up() {
    return line("UP");
}

QByteArray down(const QString& depth) {
    return line("DOWN=", depth);
}

QByteArray standard(int index) {
    return line("STD=", QString::number(index));
}

QByteArray tray(const QString& size) {
    return line("TRAY=", size);
}

QByteArray tube(const QString& rowColumnDepth) {
    return line("TUBE=", rowColumnDepth);
}

QByteArray absolute(const QString& entry) {
    return line("ABS=", entry);
}

// "60,0-5-140" gives size "60" and rest "0-5-140"; any later commas stay in the rest.
TubeEntry splitTube(const QString& entry) {
    const qsizetype comma = entry.indexOf(',');
    if (comma < 0)
        return {QString(), entry};
    return {entry.left(comma), entry.mid(comma + 1)};
}

// "0-5-140" gives "0-5-0"; a dash at the very end also gets "0" appended, and no dash leaves the
// text as it is.
QString withoutDepth(const QString& rowColumnDepth) {
    const qsizetype dash = rowColumnDepth.lastIndexOf('-');
    // A depth has at most four digits; anything longer after the dash is not a depth.
    if (dash < 0 || rowColumnDepth.size() - dash - 1 > 4)
        return rowColumnDepth;
    return rowColumnDepth.left(dash + 1) + "0";
}

int columnsOf(int size) {
    switch (size) {
    case 21:
        return 7;
    case 24:
        return 8;
    case 40:
        return 10;
    case 60:
        return 12;
    case 90:
        return 15;
    default:
        return 0;
    }
}

QStringList positionTable(const QString& depth, const std::array<int, 5>& racks) {
    QStringList table{depth};
    // Rack 0 holds the standards, addressed by index alone.
    for (int k = 1; k <= racks[0]; ++k)
        table.append(QString("STD=%1").arg(k));
    for (int r = 1; r < 5; ++r) {
        const int size = racks[r];
        const int columns = columnsOf(size);
        for (int k = 1; k <= size; ++k) {
            // Tubes are numbered on across racks, using each rack's own size: with racks 1 and 2
            // of 60 tubes (12 columns), rack 2 tube 1 gives n = 60, so row 5, column 0 and the
            // entry "60,5-0-depth".
            const int n = (r - 1) * size + k - 1;
            // A tray the device does not know is taken as one long row.
            const int row = columns > 0 ? n / columns : 0;
            const int column = columns > 0 ? n % columns : n;
            table.append(QString("%1,%2-%3-%4").arg(size).arg(row).arg(column).arg(depth));
        }
    }
    return table;
}

} // namespace orvi::autosampler::dcetac

/*
 * Builds the autodilutor's command strings for three paths: 63.140 syringe calls, a separate
 * syringe pump's "/1...R" strings, and the Cetac's dilution program, range and priming lines.
 * Volumes become pump steps at 0.6 per microlitre, and the sample and diluent step counts from
 * dilutionSteps feed dilutionProgram.
 */
#include "DialogueDilutor.h"

#include "Text.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace orvi::autosampler::dilutor {

QString syringeVolume(const QString& size) {
    static const QMap<QString, QString> volumes{
        {QString::fromUtf8("50 µl"), "50"},
        {QString::fromUtf8("100 µl"), "100"},
        {QString::fromUtf8("250 µl"), "250"},
        {QString::fromUtf8("500 µl"), "500"},
        {"1 ml", "1000"},
        {"2.5 ml", "2500"},
        {"5 ml", "5000"},
        {"10 ml", "10000"},
        {"25 ml", "25000"},
        {"50 ml", "50000"},
    };
    // Any size not spelled exactly as a key gives an empty string.
    return volumes.value(size);
}

std::optional<int> estimateTicks(double volume, double speed, int rate) {
    if (rate == 0 || speed == 0)
        return std::nullopt;
    const double x = volume / rate / speed;
    // x = volume / rate / speed; x 2.5 gives 2.5 * 65 * 18 = 2925 ticks, x 0.5 gives 0.5 * 100 *
    // 18 = 900.
    return int(std::lround(x >= 1 ? x * 65 * 18 : x * 100 * 18));
}

QByteArray syringeCall(const QByteArray& name, const QString& arguments) {
    // A null argument string gives the bare name; an empty but non-null one still gives
    // "name()\r".
    if (arguments.isNull())
        return name + "\r";
    return name + "(" + toCp1252(arguments) + ")\r";
}

QByteArray echoOf(const QByteArray& command) {
    // Only one trailing carriage return is removed.
    return command.endsWith('\r') ? command.chopped(1) : command;
}

QByteArray pumpQuery() {
    return "/1QR\r";
}

QByteArray pumpReset() {
    return "/1ZR\r";
}

QByteArray pumpValve(char port) {
    return QByteArray("/1") + port + "R\r";
}

namespace {
QByteArray pumpMove(char move, double microlitres, int speed) {
    // pumpAspirate(500, 10) gives "/1V60A300R\r": speed times 6, then the volume in rounded steps.
    return "/1V" + QByteArray::number(qint64(speed) * 6) + move +
           QByteArray::number(std::lround(microlitres * kStepsPerMicrolitre)) + "R\r";
}
} // namespace

QByteArray pumpAspirate(double microlitres, int speed) {
    return pumpMove('A', microlitres, speed);
}

QByteArray pumpDispense(double microlitres, int speed) {
    return pumpMove('D', microlitres, speed);
}

DilutionSteps dilutionSteps(double sampleMl, int totalMl) {
    // 3000 steps for 5000 µl; the sample carries 40 more steps of air gap.
    const double sample = sampleMl * 1000 * 3000 / 5000 + 40;
    // sampleMl 0.5 and totalMl 10 give 0.5 * 600 + 40 = 340 sample steps and 9.5 * 600 = 5700
    // diluent steps; a sample beyond a full stroke is cut to 3000 and a negative diluent to 0.
    const double diluent = (totalMl - sampleMl) * 1000 * 3000 / 5000;
    return {int(std::lround(std::min(sample, double(kMaxSampleSteps)))),
            int(std::lround(std::max(diluent, 0.0)))};
}

QList<QByteArray> dilutionProgram(const DilutionSteps& steps, const QString& tubes) {
    QList<QByteArray> lines{"LOAD-1\r",
                            "RINSE\r",
                            "UP\r",
                            "PMP ON\r",
                            "\\SETZ=1\r",
                            "PRBB\r",
                            "\\RINSE\r",
                            "PAUSE=2\r",
                            "\\UP\r",
                            "PMP OFF\r",
                            "RET\r",
                            "\\DOWN=140\r",
                            "\\\\/1S20IA" + QByteArray::number(steps.sample) + "R\r",
                            "PAUSE=12\r",
                            "\\UP\r",
                            "TRAY=" + toCp1252(tubes) + "\r",
                            "NEXT\r",
                            "\\DOWN=130\r",
                            "\\\\/1A0R\r",
                            "PAUSE=10\r",
                            "\\\\/1S10R\r"};
    // The diluent goes in in strokes of at most a full syringe.
    for (int left = steps.diluent; left > 0; left -= kStrokeSteps) {
        // 5700 diluent steps give two rounds, of 3000 and then 2700 steps, each followed by the
        // same three lines.
        lines += {"\\\\/1OA" + QByteArray::number(std::min(left, kStrokeSteps)) + "R\r",
                  "PAUSE=6\r", "\\\\/1IA0R\r", "PAUSE=6\r"};
    }
    lines += {"\\UP\r",    "\\\\/1IA2700R\r", "PAUSE=6\r", "\\DOWN=140\r",  "\\\\/1IA0R\r",
              "PAUSE=6\r", "\\SETZ-1\r",      "\\UP\r",    "\\\\/1IA40R\r", "PRBA\r",
              "RESTR\r",   "\\SETZ-1\r",      "END\r"};
    return lines;
}

Range cetacRange(const QString& rack, const QString& tubes) {
    bool ok = false;
    qint64 r = rack.toInt(&ok);
    if (!ok)
        r = 4;
    qint64 n = tubes.toInt(&ok);
    if (!ok)
        n = 60;
    // Zero-based tube numbers of rack r: rack 2 of 60 tubes gives 60 to 119; texts that are no
    // number default to rack 4 and 60 tubes, so 180 to 239.
    return {r * n - n, r * n - 1};
}

QList<QByteArray> cetacRangeCommands(const QString& tubes, const Range& range) {
    // ("60", {60, 119}) gives TRAY=60, STORE, FROM-60, TO-119.
    return {"TRAY=" + toCp1252(tubes) + "\r", "STORE\r",
            "FROM-" + QByteArray::number(range.first) + "\r",
            "TO-" + QByteArray::number(range.last) + "\r"};
}

QList<TimedCommand> cetacPriming(const QString& position) {
    // PRIME is given 666 ticks, about 37 s at 55 ms a tick, against 18 to 72 for the other lines.
    return {{"STD=" + toCp1252(position) + "\r", 72},
            {"PRBB\r", 18},
            {"\\DOWN=140\r", 18},
            {"\\PRIME\r", 666},
            {"\\UP\r", 18},
            {"PARK\r", 72}};
}

} // namespace orvi::autosampler::dilutor

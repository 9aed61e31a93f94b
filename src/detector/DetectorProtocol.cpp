/*
 * Builds the detector's command texts, each with the acknowledgement and time-out it awaits, and
 * decodes what the detector sends back. Numbers go out as upper-case hex through hexDigits and
 * come back through parseHex. StreamParser cuts the incoming characters into four-digit readings
 * ended by a comma and three-character replies ended by a carriage return. readingSignal,
 * decodeStatus and the current functions then turn those values into units.
 */
#include "DetectorProtocol.h"

#include <algorithm>

namespace orvi::detector {

QByteArray wireText(const QByteArray& text) {
    return text + '\r';
}

QByteArray hexDigits(int value) {
    return QByteArray::number(std::max(value, 0), 16).toUpper().rightJustified(2, '0');
}

std::optional<int> parseHex(QByteArrayView digits) {
    // Seven digits at most, 0xFFFFFFF, so value * 16 + digit never overflows an int.
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

Command resetCommand() {
    return {"!Z00", "V", 36, adResetInstrument};
}

std::optional<Command> gasCommand(int which, bool open) {
    // The detector numbers its valves differently: 1 analysis, 2 dryer, 0 cooling.
    static constexpr char kValve[] = {'1', '2', '0'};
    static constexpr TADActions kOpen[] = {adOpenAnalysisGas, adOpenDryerGas, adOpenCoolingGas};
    static constexpr TADActions kClose[] = {adCloseAnalysisGas, adCloseDryerGas, adCloseCoolingGas};
    if (which < 0 || which > 2)
        return std::nullopt;
    // Example: which 1 with open gives "!G2H", awaiting ",G" for 54 ticks.
    QByteArray text = QByteArray("!G") + kValve[which] + (open ? 'H' : 'L');
    return Command{text, ",G", 54, open ? kOpen[which] : kClose[which]};
}

int pumpByte(int percent) {
    // Multiplying before dividing keeps the full 0..255 range: 100 percent gives 255, 50 percent
    // gives 127, sent as "7F".
    return std::clamp(percent, 0, 100) * 255 / 100;
}

std::optional<Command> pumpCommand(int pump, int percent) {
    if (pump != 1 && pump != 2)
        return std::nullopt;
    // The acknowledgement is the command without its "!".
    QByteArray body = (pump == 1 ? "J" : "K") + hexDigits(pumpByte(percent));
    // Pump 1 at 50 percent writes "!J7F" and awaits "J7F".
    return Command{"!" + body, body, 54, pump == 1 ? adSetSpeedPump1 : adSetSpeedPump2};
}

Command primaryCurrentCommand(int currentByte) {
    return {"!L" + hexDigits(currentByte), "L", 18, adSetPrimaryCurrent};
}

Command boostCurrentCommand(int currentByte) {
    return {"!M" + hexDigits(currentByte), "M", 54, adSetBoostCurrent};
}

Command hydrideValveCommand(bool sample) {
    return {sample ? "!G3H" : "!G3L", "G", 54, adSetHydrideValve};
}

std::optional<int> modeBits(int mode) {
    static constexpr int kBits[] = {0x00, 0x30, 0x20};
    if (mode < 0 || mode > 2)
        return std::nullopt;
    return kBits[mode];
}

std::optional<int> gainBits(int gain) {
    if (gain < 0 || gain > 3)
        return std::nullopt;
    return gain * 0x40;
}

Command modeGainCommand(int modeBits, int gainBits) {
    // Example: mode 1 (0x30) and gain 2 (0x80) give "!BB0".
    return {"!B" + hexDigits(modeBits + gainBits), ",B", 54, adSetModeGain};
}

Command filterFactorCommand(int factor) {
    return {"*F" + hexDigits(factor), "F", 18, adFilterFactor};
}

QByteArray optionReplies() {
    QByteArray texts;
    for (int v = 0xE0; v <= 0xFF; ++v) {
        if (!texts.isEmpty())
            texts += '^';
        texts += "O" + hexDigits(v);
    }
    return texts;
}

float readingSignal(int value) {
    // The same as value / 10: the reading 0x1F40 = 8000 gives 800.0.
    return float(value * 6553.5 / 65535.0);
}

GasStatus decodeStatus(int statusByte) {
    // Example: 0x0C gives analysis and dryer gas present, no flame.
    return {(statusByte & 0x04) != 0, (statusByte & 0x08) != 0, (statusByte & 0x10) != 0};
}

float primaryCurrentMa(int currentByte) {
    // Below 255 the scale is 256 steps: 128 gives 20.0 mA, 254 gives 39.6875.
    return currentByte == 255 ? 40.0f : float(currentByte * 40.0 / 256.0);
}

float boostCurrentMa(int currentByte) {
    return currentByte == 255 ? 60.0f : float(currentByte * 60.0 / 256.0);
}

std::optional<StreamItem> StreamParser::feed(char c) {
    if (c == ',' || c == '\r') {
        QByteArray field;
        // Swapping hands the field over and leaves the buffer empty, so every separator starts a
        // new field whether or not this one decodes.
        field.swap(buffer_);
        if (c == ',' && field.size() == 4) {
            if (auto value = parseHex(field))
                return StreamItem{StreamItem::Kind::Reading, *value, {}};
        } else if (c == '\r' && field.size() == 3) {
            return StreamItem{StreamItem::Kind::Reply, 0, field};
        }
        return std::nullopt;
    }
    // Characters past kMaxPending are dropped; the field is then too long for either size test and
    // is discarded at the next separator.
    if (buffer_.size() < kMaxPending)
        buffer_ += c;
    return std::nullopt;
}

} // namespace orvi::detector

#pragma once

#include "ADTypesLib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The detector's serial protocol, without a port: command texts with the acknowledgement each
// awaits, and the decoding of the detector's continuous output.
namespace orvi::detector {

// One command: the text written (the carriage return is added on the wire), the acknowledgement
// awaited ('^'-separated alternatives, case sensitive), the time-out in 55 ms ticks and the
// operation reported when it ends.
struct Command {
    QByteArray text;
    QByteArray awaited;
    int ticks = 0;
    TADActions action = adResetInstrument;
};

// Every command ends with a carriage return on the wire.
QByteArray wireText(const QByteArray& text);

// Upper-case hexadecimal, at least two digits (256 gives "100"). Negative values give "00".
QByteArray hexDigits(int value);
// Hexadecimal digits of either case; nothing when empty or when any character is not a digit.
std::optional<int> parseHex(QByteArrayView digits);

Command resetCommand();
// which: 0 analysis gas, 1 dryer gas, 2 cooling gas. Other values give no command.
std::optional<Command> gasCommand(int which, bool open);
// Pump byte of a percentage: floor(p * 255 / 100), the percentage held to 0..100.
int pumpByte(int percent);
// pump: 1 or 2. Other values give no command.
std::optional<Command> pumpCommand(int pump, int percent);
Command primaryCurrentCommand(int currentByte);
Command boostCurrentCommand(int currentByte);
// sample true switches the hydride valve to the sample, false to the blank.
Command hydrideValveCommand(bool sample);
// The two halves of the mode-and-gain byte; nothing for an index out of range.
std::optional<int> modeBits(int mode); // 0 Ratio, 1 Ref, 2 Emission
std::optional<int> gainBits(int gain); // 0..3: gain 1, 10, 100, 1000
Command modeGainCommand(int modeBits, int gainBits);
Command filterFactorCommand(int factor);

// Identification: "?I" answers "IF0", "I50" or "I00"; the first type then answers "?O" with
// "O" and two hex digits E0..FF when it carries the option.
inline constexpr char kIdentifyQuery[] = "?I";
inline constexpr char kIdentifyReplies[] = "IF0^I50^I00";
inline constexpr char kOptionQuery[] = "?O";
inline constexpr int kIdentifyTicks = 54;
// "OE0^OE1^..^OFF", 32 alternatives.
QByteArray optionReplies();

// Queries answered in the stream, not awaited.
inline constexpr char kStatusQuery[] = "?A";
inline constexpr char kPrimaryQuery[] = "?K";
inline constexpr char kBoostQuery[] = "?J";

// Signal of a reading 0000..FFFF: tenths, 0.0 .. 6553.5.
float readingSignal(int value);

// Status reply byte: bit 2 analysis gas, bit 3 dryer gas, bit 4 flame; other bits ignored.
struct GasStatus {
    bool analysisGas = false;
    bool dryerGas = false;
    bool flame = false;
};
GasStatus decodeStatus(int statusByte);
// Lamp currents in mA from their bytes; 255 means full scale.
float primaryCurrentMa(int currentByte); // 40.0 at 255, else v * 40 / 256
float boostCurrentMa(int currentByte);   // 60.0 at 255, else v * 60 / 256

// One item of the detector's output.
struct StreamItem {
    enum class Kind { Reading, Reply };
    Kind kind = Kind::Reading;
    int value = 0;    // a reading, 0..0xFFFF
    QByteArray reply; // a reply, three characters
};

// Splits the detector's output into readings and replies, one character at a time, as the
// characters arrive. Sample: "1F40,B20\r" is the reading 0x1F40 followed by the reply "B20".
// Whatever stands before a "," or a carriage return and is not exactly four hex digits or
// exactly three characters is dropped there, so the parser finds its feet again at the next
// separator after garbage or a record cut in half.
class StreamParser {
public:
    std::optional<StreamItem> feed(char c);
    void clear() { buffer_.clear(); }
    const QByteArray& buffer() const { return buffer_; }

private:
    // Longer than any record: more characters cannot change the outcome, so the buffer stops
    // growing there and a line without separators cannot eat memory.
    static constexpr int kMaxPending = 5;
    QByteArray buffer_;
};

} // namespace orvi::detector

#pragma once

#include "SamplerDeviceSimulator.h"

namespace orvi {

// The Cetac autosampler from the instrument's side. Keyword commands ended by a carriage return
// ("HOME", "STD=3", "TRAY=60", "TUBE=5-0-140", "DOWN=140", "UP", "RINSE", "ABS=12") are carried
// out one after another and answered "OK:\r" when done, "ERROR:\r" when unknown or out of range
// (a tube before its tray, a tray size the device does not know). Times follow ORVI_TIME_SCALE.
// Its dilutor takes commands that begin with a backslash ("\PRIME", "\DOWN=140"), answers
// "\VER" with its name, and between "LOAD-1" and "END" every line is a line of the dilution
// program, taken with the prompt ">" (and "END" with "OK:").
class CetacSimulator : public SamplerDeviceSimulator {
public:
    using SamplerDeviceSimulator::SamplerDeviceSimulator;

    QString tray() const { return tray_; }
    // The dilution program last loaded ("LOAD-1" .. "END"), line by line, and what it does:
    // the sample steps drawn and the diluent strokes, read from its pump lines.
    const QByteArrayList& program() const { return program_; }
    int programSampleSteps() const;
    QList<int> programDiluentStrokes() const;
    // "home", "rinse", "STD n", "row-column" of a tube, or an ABS argument.
    QString position() const { return position_; }
    int probeDepth() const { return depth_; } // 0 at the top

protected:
    void handleCommand(const QByteArray& command) override;

private:
    bool answerProgramLine(const QByteArray& command);

    QString tray_;
    QByteArrayList program_;
    bool loading_ = false;
    QString position_ = "home";
    int depth_ = 0;
};

// The 63.110 and 63.120 from the instrument's side. Single letters ended by a carriage return:
// "I" finds the datum (the arm home, the probe up), "H" answers "H" once homed and "E" before,
// "U"/"D" raise and lower the probe, "P" answers "W" (up) or "S" (down), "T" answers the text of
// the position the arm stands at, "N"/"F" select the inner/outer valve. Any other text is a
// position: the arm goes there (only with the probe up) and echoes the text on arrival.
// Answers follow the work of the commands before them.
class SingleLetterSamplerSimulator : public SamplerDeviceSimulator {
public:
    using SamplerDeviceSimulator::SamplerDeviceSimulator;

    bool homed() const { return homed_; }
    bool probeDown() const { return down_; }
    QString position() const { return position_; }
    char valve() const { return valve_; } // 'N', 'F' or 0 before either

protected:
    void handleCommand(const QByteArray& command) override;

private:
    bool homed_ = false;
    bool down_ = false;
    QString position_ = "0";
    char valve_ = 0;
};

// The 63.130 from the instrument's side. Frames "\n...\r": "D1" selects the device, "O1" opens
// and closes the register set, "E<r><value>" writes register r (a position, b probe depth,
// f wash station, h travel height), "B" starts what the registers say. A bare "R" polls: "I"
// while the device works, then "01" when no poll found it busy or "E" when one did.
class RegisterSamplerSimulator : public SamplerDeviceSimulator {
public:
    using SamplerDeviceSimulator::SamplerDeviceSimulator;

    QString position() const { return position_; } // "0/0" home, "wash", or register a
    QString probeDepth() const { return depth_; }

protected:
    void handleBytes(const QByteArray& bytes) override;

private:
    void frame(const QByteArray& text);
    void poll();

    bool inFrame_ = false;
    QByteArray frame_;
    QHash<char, QString> registers_;
    bool sawBusy_ = false;
    QString position_ = "0/0";
    QString depth_ = "0";
};

} // namespace orvi

#pragma once

#include "ChromatogramSignal.h"
#include "PtySimulator.h"

#include <QSet>
#include <QTimer>
#include <optional>

namespace orvi {

// The atomic fluorescence detector, from the instrument's side of its serial line. It streams
// records "hhhh,RRR\r": a reading (four upper-case hex digits, the signal in tenths) and a
// three-character reply. Between commands the reply is "B" with the mode-and-gain byte; the
// record after a command carries its acknowledgement instead and is sent at once.
class DetectorSimulator : public PtySimulator {
    Q_OBJECT
public:
    // How the detector answers identification ("?I", then "?O").
    enum class Model {
        FirstType,           // IF0, and nothing to ?O
        FirstTypeWithOption, // IF0, then OE5
        SecondType,          // I00
        Unusable,            // I50
        Silent               // nothing
    };

    explicit DetectorSimulator(QObject* parent = nullptr);

    void setModel(Model model) { model_ = model; }
    // Records per second at time scale 1; 0 stops the stream (acknowledgements still come).
    void setReadingsPerSecond(double rate);
    void setSignal(ChromatogramSignal signal) { signal_ = std::move(signal); }
    // Commands beginning with prefix go unanswered (or are answered again).
    void setAnswering(const QByteArray& prefix, bool answer);
    void setFlame(bool present) { flame_ = present; }
    // A detector whose firmware is stuck: it keeps its line up but sends nothing, neither
    // readings nor acknowledgements, until told to respond again. Commands are still logged.
    void setResponding(bool responding);
    bool responding() const { return responding_; }
    // Records sent so far (readings with their reply), streamed or acknowledging.
    int recordsSent() const { return recordsSent_; }

    // State set by the commands.
    int pumpByte(int pump) const { return pump == 1 ? pump1_ : pump2_; }
    int primaryByte() const { return primary_; }
    int boostByte() const { return boost_; }
    int filterFactor() const { return filterFactor_; }
    bool injected() const { return injectedAt_.has_value(); }

protected:
    void handleCommand(const QByteArray& command) override;

private:
    std::optional<QByteArray> answer(const QByteArray& command);
    void sendRecord(const QByteArray& reply);
    double minutesSinceInjection() const;

    Model model_ = Model::SecondType;
    ChromatogramSignal signal_;
    QTimer streamTimer_;
    bool responding_ = true;
    int recordsSent_ = 0;
    QSet<QByteArray> silentPrefixes_;
    // Valves by the detector's own numbering: 0 cooling, 1 analysis, 2 dryer, 3 hydride.
    bool gas_[4] = {false, true, true, false};
    bool flame_ = true;
    int pump1_ = 0;
    int pump2_ = 0;
    int primary_ = 0;
    int boost_ = 0;
    int modeGain_ = 0x20; // emission, gain 1
    int filterFactor_ = 32;
    std::optional<double> injectedAt_; // Clock::now() of the last switch to sample
};

} // namespace orvi

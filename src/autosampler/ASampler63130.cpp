// The 63.130's operations: register blocks and busy polls.
#include "ASampler.h"
#include "Dialogue63130.h"

using namespace orvi::autosampler;

void TASampler::SendBlock(const QList<QByteArray>& writes) {
    for (const QByteArray& command : d63130::block(writes))
        SendCommand(command);
}

bool TASampler::Poll63130(int ticks) {
    // "I" while the device moves; the first poll of a finished move reads "01", later ones "E".
    QByteArray expected = d63130::kFirstReplies;
    for (;;) {
        SendCommand(d63130::kPoll);
        const int reply = WaitForReply(expected, ticks);
        if (reply != d63130::kBusy)
            return reply == d63130::kDone;
        expected = d63130::kLaterReplies;
    }
}

bool TASampler::Probe63130(bool raising, const QString& height) {
    (raising ? ProbeIsUp : ProbeIsDown) = false;
    SendBlock(d63130::probeWrites(height));
    return FinishProbe(raising, Poll63130(d63130::kPollTicks));
}

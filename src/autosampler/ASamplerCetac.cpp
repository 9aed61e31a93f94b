// The Cetac's position moves.
#include "ASampler.h"
#include "DialogueCetac.h"

using namespace orvi::autosampler;

bool TASampler::CetacOk(int ticks) {
    return WaitForReply(dcetac::kReplies, ticks) == dcetac::kOk;
}

void TASampler::SendTube(const QString& entry, bool keepDepth) {
    const dcetac::TubeEntry tube = dcetac::splitTube(entry);
    // The device keeps the tray it was last told; it is named again only when it changes.
    if (tube.traySize != CurrentTray) {
        CurrentTray = tube.traySize;
        SendCommand(dcetac::tray(tube.traySize));
        WaitForText(dcetac::kOkText, dcetac::kTrayTicks);
    }
    SendCommand(dcetac::tube(keepDepth ? tube.rest : dcetac::withoutDepth(tube.rest)));
}

void TASampler::MoveCetac(int index, bool lower) {
    CurrentPosition = index;
    const QString& entry = Positions[index];
    const bool standard = UseRacks && index <= StandardCount;
    if (standard)
        SendCommand(dcetac::standard(index));
    else if (UseRacks)
        SendTube(entry, lower); // a tube move takes the probe down with it
    else
        SendCommand(dcetac::absolute(entry));
    if (!lower) {
        AtPosition = false;
        FinishMoveTo(index, CetacOk(dcetac::kMoveTicks));
        return;
    }
    if (!standard) {
        WaitForMove(MoveKind::PositionLowered, dcetac::kMoveTicks);
        return;
    }
    if (WaitForMove(MoveKind::Position, dcetac::kMoveTicks))
        LowerProbe(Positions[0]);
}

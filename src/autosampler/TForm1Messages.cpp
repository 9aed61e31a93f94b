// The messages of the acquisition program ORVI: its status codes, the answer to a loaded
// method and the ends of its recordings.
#include "Clock.h"
#include "TForm1.h"

void TForm1::RegisterForOrvi() {
    copyData_ = std::make_unique<orvi::CopyData>(
        orvi::kAutoOrviWindow.className, orvi::kAutoOrviWindow.title,
        [this](quint32 dataWord, const QByteArray& bytes) { WMCopyData(dataWord, bytes); });
}

void TForm1::SendToOrvi(orvi::MessageKind kind) {
    if (!LinkOn || StopRequested || SamplerFailed)
        return;
    Message.Kind = quint8(kind);
    // ORVI crashed or was closed: waiting on for its codes would wait for ever.
    if (!copyData_->send(orvi::kOrviWindow.className, orvi::kOrviWindow.title, Message.Kind,
                         Message.toBytes()) &&
        !orvi::applicationQuitting())
        OrviLost();
}

void TForm1::SendCodeToOrvi(quint8 code) {
    Message.Code = code;
    SendToOrvi(orvi::MessageKind::Code);
}

void TForm1::WMCopyData(quint32 dataWord, const QByteArray& bytes) {
    // The sender's bytes live only for this call: what is kept is copied.
    const orvi::TInterAppMessage received = orvi::TInterAppMessage::fromBytes(bytes);
    if ((dataWord & 0xff) == quint8(orvi::MessageKind::RunData)) {
        Message.setRunFileName(received.runFileName());
        Message.setMethodName(received.methodName());
        return;
    }
    const int code = received.Code;
    if (code == Codes.OrviStarted() || code == Codes.OrviClosing()) {
        RemainingRuns = 0;
        Message.MoreRuns = 0;
        SetStatus(code == Codes.OrviStarted() ? "Orvi Application started successfully"
                                              : "Orvi Application has been closed");
    } else if (code == Codes.InitialisedOk()) {
        SetStatus("Initialisation complete");
    } else if (code == Codes.InitialisedFailed()) {
        SetStatus("Orvi failed to connect to COM Port");
    } else if (code == Codes.MethodLoaded()) {
        SetStatus("Orvi ready for data collection");
        SendCodeToOrvi(Codes.StartRecording());
    } else if (code == Codes.RecordingStarted()) {
        SetStatus("Reading Data");
        RelayTimer.start();
    } else if (code == Codes.RunComplete()) {
        RunComplete(quint8(code));
    } else if (code == Codes.Stop()) {
        RecordingAborted();
    }
}

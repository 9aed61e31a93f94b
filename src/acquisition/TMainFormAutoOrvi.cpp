// The messages of the autosampler program: run data, then the codes that load a method, start
// a recording and stop it. The pyrolysis build has no link to the autosampler program.
#ifndef ORVI_PYROLYSIS

#include "TMainForm.h"
#include "TfrmMethod.h"

#include <QToolButton>

void TMainForm::RegisterForAutoORVI() {
    copyData_ = std::make_unique<orvi::CopyData>(
        orvi::kOrviWindow.className, orvi::kOrviWindow.title,
        [this](quint32 dataWord, const QByteArray& bytes) { WMCopyData(dataWord, bytes); });
}

void TMainForm::WMCopyData(quint32 dataWord, const QByteArray& bytes) {
    // The sender's bytes live only for this call: what is kept is copied.
    const orvi::TInterAppMessage received = orvi::TInterAppMessage::fromBytes(bytes);
    if ((dataWord & 0xff) == quint8(orvi::MessageKind::RunData)) {
        Message.IgnoreWarning = received.IgnoreWarning;
        Message.setRunFileName(received.runFileName());
        Message.setMethodName(received.methodName());
        Message.MoreRuns = received.MoreRuns;
        request.IgnoreWarning = received.IgnoreWarning != 0;
        request.RunFileName = received.runFileName();
        request.MethodName = received.methodName();
        request.MoreRuns = received.MoreRuns != 0;
        // Looked up in the method library by the next load.
        currentMethodPath = request.MethodName.left(100);
        request.runRequested = true;
        return;
    }
    const int code = received.Code;
    if (code == Codes.PrepareRun()) {
        frmMethod->setEnabled(false);
        request.runRequested = true;
        if (request.MethodName.trimmed() != request.requestedMethod.trimmed()) {
            ApplyForRequest();
            // Loads the requested method without a dialog, applies it and answers 32.
            MitemLoadMethodClick();
        }
        if (request.runRequested) {
            request.runRequested = false;
            startRequestedRun();
        }
    } else if (code == Codes.StartRecording()) {
        startRequestedRun();
    } else if (code == Codes.Stop()) {
        if (running && btnStop->isEnabled()) {
            btnStopClick(); // reports 8 itself
            SendStatusToAutoORVI(Codes.Stop());
        }
    }
}

void TMainForm::startRequestedRun() {
    if (NewChromatogramWindow)
        NewChromatogramWindow();
    btnStartClick();
    // A start that was refused (the detector failed the apply, no window) is reported as a
    // recording that ended early, so AutoORVI stops instead of waiting for a run that never
    // comes.
    SendStatusToAutoORVI(running ? Codes.RecordingStarted() : Codes.Stop());
}

#endif

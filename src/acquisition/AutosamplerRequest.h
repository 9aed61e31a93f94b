#pragma once

#include <QString>

// What the autosampler program last asked of this one: the fields of its last run-data
// message, the method it requested, the status code to report and whether a run is pending.
struct AutosamplerRequest {
    bool IgnoreWarning = false; // start without warnings and confirmation
    bool MoreRuns = false;      // the exchanged record's second flag
    QString RunFileName = QStringLiteral("Untitled");
    QString MethodName;
    QString requestedMethod;
    int code = 0; // last status code sent
    bool runRequested = false;
};

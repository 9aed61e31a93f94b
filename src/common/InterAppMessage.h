#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace orvi {

// The windows the two programs register under (class name and title) and find each other by.
struct ProgramWindow {
    const char* className;
    const char* title;
};
inline constexpr ProgramWindow kOrviWindow{"TMainForm", "ORVI"};
inline constexpr ProgramWindow kAutoOrviWindow{"TForm1", "AutoORVI"};

// The codes ORVI and AutoORVI exchange. Each main window holds one table for its lifetime.
class ConstantDefn {
public:
    // From ORVI
    static constexpr std::uint8_t InitialisedOk() { return 1; } // detector answered as a known type
    static constexpr std::uint8_t InitialisedFailed() { return 3; } // invalid reply or unusable
    static constexpr std::uint8_t RecordingStarted() { return 6; }  // on AutoORVI's request
    static constexpr std::uint8_t RunComplete() { return 7; }       // time ran out, file saved
    static constexpr std::uint8_t OrviClosing() { return 10; }
    static constexpr std::uint8_t OrviStarted() { return 11; }
    static constexpr std::uint8_t MethodLoaded() { return 32; } // ready for data collection
    // From AutoORVI
    static constexpr std::uint8_t StartRecording() { return 5; } // the answer to 32
    static constexpr std::uint8_t PrepareRun() { return 30; }    // the run of the last run data
    // Both ways: AutoORVI asks ORVI to stop; ORVI reports a recording stopped before its time.
    static constexpr std::uint8_t Stop() { return 8; }
};

// The message data word and the record's Kind: a code, or the data of the next run.
enum class MessageKind : std::uint8_t { Code = 0, RunData = 1 };

// The record of every message between ORVI and AutoORVI: 306 bytes, packed. Each program
// keeps one and sends it whole, so fields a message does not concern keep what they held.
#pragma pack(push, 1)
struct TInterAppMessage {
    static constexpr int kNameCapacity = 150;

    std::uint8_t IgnoreWarning = 0;           // start the run without warnings and confirmation
    std::uint8_t Kind = 0;                    // a MessageKind, equal to the message's data word
    char RunFileName[kNameCapacity + 1] = {}; // length byte, then the characters
    char MethodName[kNameCapacity + 1] = {};
    std::uint8_t MoreRuns = 0; // more runs of the same sequence row follow
    std::uint8_t Code = 0;

    // Text longer than 150 characters is cut to 150.
    void setRunFileName(const QString& name);
    QString runFileName() const;
    void setMethodName(const QString& name);
    QString methodName() const;

    QByteArray toBytes() const;
    // A short message is read as far as it goes; the rest stays zero. Length bytes above the
    // capacity read as the capacity.
    static TInterAppMessage fromBytes(const QByteArray& bytes);
};
#pragma pack(pop)

static_assert(sizeof(TInterAppMessage) == 306);
static_assert(offsetof(TInterAppMessage, Kind) == 1);
static_assert(offsetof(TInterAppMessage, RunFileName) == 2);
static_assert(offsetof(TInterAppMessage, MethodName) == 153);
static_assert(offsetof(TInterAppMessage, MoreRuns) == 304);
static_assert(offsetof(TInterAppMessage, Code) == 305);

} // namespace orvi

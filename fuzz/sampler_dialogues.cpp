// The texts the autosampler dialogues build commands from: a position entry, a syringe size,
// volume and speed texts, dilution volumes and the tray's rack and tube counts, as an owner or a
// settings file may hold them. Each part is one text; the first byte is the dilutor rate.
#include "DialogueCetac.h"
#include "DialogueDilutor.h"
#include "FuzzInput.h"

using namespace orvi::autosampler;

namespace {

QString text(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.data(), bytes.size());
}

bool endsLine(const QByteArray& command) {
    return !command.isEmpty() && command.endsWith('\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const int rate = data[0];
    orvi::fuzz::Parts parts(data + 1, size - 1);
    const QString entry = text(parts.next());
    const dcetac::TubeEntry tube = dcetac::splitTube(entry);
    if (!tube.traySize.isEmpty() && tube.traySize + "," + tube.rest != entry)
        __builtin_trap(); // the split loses nothing
    if (!endsLine(dcetac::tube(dcetac::withoutDepth(tube.rest))))
        __builtin_trap();
    dilutor::syringeVolume(text(parts.next()));

    const double volume = text(parts.next()).toDouble();
    const int speed = text(parts.next()).toInt();
    dilutor::estimateTicks(volume, speed, rate);
    if (!endsLine(dilutor::pumpAspirate(volume, speed)) ||
        !endsLine(dilutor::pumpDispense(volume, speed)))
        __builtin_trap();

    // The dialog limits the total to 100 ml; a settings file may hold more, but not without end.
    const double sample = text(parts.next()).toDouble();
    const int total = std::clamp(text(parts.next()).toInt(), -1000, 1000);
    const dilutor::DilutionSteps steps = dilutor::dilutionSteps(sample, total);
    if (steps.sample > dilutor::kMaxSampleSteps)
        __builtin_trap();
    const QString tubes = text(parts.next());
    for (const QByteArray& line : dilutor::dilutionProgram(steps, tubes)) {
        if (!endsLine(line))
            __builtin_trap();
    }
    const QString rack = text(parts.next());
    const dilutor::Range range = dilutor::cetacRange(rack, tubes);
    for (const QByteArray& line : dilutor::cetacRangeCommands(tubes, range)) {
        if (!endsLine(line))
            __builtin_trap();
    }
    return 0;
}

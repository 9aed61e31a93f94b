#pragma once

#include <QString>
#include <cstdint>

namespace orvi {

// The program's compiled-in identity for the About box.
QString productName();
// Four parts "%d.%d.%d.%d" from the build's version.
QString productVersion();
// Resident set of this process in KiB, from /proc/self/statm; 0 when it cannot be read.
std::int64_t residentKiB();
// "Memory used: 12,345 K": thousands separated by commas.
QString memoryUsedText(std::int64_t kib);

} // namespace orvi

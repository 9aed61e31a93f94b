// Sequence files: the grid's cell stream read whole; what reads must write and read back the
// same.
#include "FuzzInput.h"
#include "GridCellStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvi::GridCells grid;
    try {
        grid = orvi::readGridCellStream(
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const orvi::GridStreamError&) {
        return 0;
    }
    const orvi::GridCells back = orvi::readGridCellStream(orvi::writeGridCellStream(grid));
    if (back.cells != grid.cells || back.images != grid.images ||
        back.colWidths != grid.colWidths || back.rowHeights != grid.rowHeights)
        __builtin_trap(); // a sequence saved again would not be the one loaded
    return 0;
}

#pragma once

#include "GridCellStream.h"

#include <QString>
#include <stdexcept>

// Sequence files (".asq"): the sequence grid saved whole as the grid's binary cell stream,
// header row and fixed columns included.
namespace orvi::autosampler {

// A sequence file that cannot be read or written; the text says which file and why.
class SequenceFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and checks the whole file first: a damaged or foreign file throws and gives nothing.
GridCells readSequenceFile(const QString& path);
// Replaces the file in one step: a failed save leaves the file as it was.
void writeSequenceFile(const QString& path, const GridCells& grid);

} // namespace orvi::autosampler

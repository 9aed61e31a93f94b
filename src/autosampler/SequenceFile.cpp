/*
 * Reads and writes sequence files. readSequenceFile opens the file, limits its size, decodes the
 * cell stream and checks the grid's shape. Through fail, every such failure becomes a
 * SequenceFileError naming the file. writeSequenceFile encodes the grid and commits it through
 * QSaveFile.
 */
#include "SequenceFile.h"

#include "SequenceTable.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace orvi::autosampler {

namespace {

// Sequence files are small (a 100-row grid takes about 40 kB); anything far larger is not one.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw SequenceFileError(QString("The sequence file \"%1\" cannot be read: %2.")
                                .arg(QDir::toNativeSeparators(path), why)
                                .toStdString());
}

} // namespace

GridCells readSequenceFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes)
        fail(path, "it is far too large for a sequence");
    const QByteArray bytes = file.readAll();
    GridCells grid;
    try {
        grid = readGridCellStream(bytes);
    } catch (const GridStreamError& e) {
        // Only GridStreamError is rewrapped; other exceptions propagate unchanged.
        fail(path, QString::fromStdString(e.what()));
    }
    // The grid needs all 11 columns and at least the header plus one row: 11 columns with 1 row is
    // refused.
    if (grid.colCount != kSequenceCols || grid.rowCount < 2)
        fail(path, QString("it holds a grid of %1 columns and %2 rows, not a sequence")
                       .arg(grid.colCount)
                       .arg(grid.rowCount));
    return grid;
}

void writeSequenceFile(const QString& path, const GridCells& grid) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. The
    // short-circuit order means errorString reports the step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeGridCellStream(grid)) < 0 ||
        !file.commit())
        throw SequenceFileError(QString("The sequence file \"%1\" cannot be saved: %2.")
                                    .arg(QDir::toNativeSeparators(path), file.errorString())
                                    .toStdString());
}

} // namespace orvi::autosampler

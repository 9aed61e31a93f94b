// Files of fixed-size records, read record by record forwards and back as the project and
// library readers do.
#include "FuzzInput.h"
#include "RecordStream.h"

#include <vector>

namespace {

template <typename Stream> void readAll(const QString& path) {
    Stream stream(path, TRecordStream::Mode::ReadOnly);
    std::vector<char> record(std::size_t(stream.RecordSize()));
    for (std::int64_t i = 0; i < stream.RecordCount(); ++i)
        stream.ReadRecord(record.data());
    // A read at the end gives what is left of a partial record.
    stream.ReadRecord(record.data());
    try {
        while (true)
            stream.BackOneRecord();
    } catch (const EStreamError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        orvi::fuzz::writeFile(QStringLiteral("records.sc"), QByteArrayView(data, qsizetype(size)));
    readAll<TRecordMthLibStream>(path);
    readAll<TRecordConcStream>(path);
    readAll<TRecordIntTimesStream>(path);
    readAll<TRecordCalibrationStream>(path);
    readAll<TRecordBaselineStream>(path);
    return 0;
}

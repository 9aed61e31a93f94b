/*
 * Tests the record-oriented file streams. Each subclass fixes a record size, and the shared stream
 * counts whole records, keeps a record index that starts at 1, reads, writes, appends and steps
 * back one record at a time. Every test builds a file in a TempFolder, opens a stream on it and
 * drives it through reads, back steps, seeks or writes. It then compares the returned counts, the
 * index or the bytes left on disk with expected values. Misuse is checked as a thrown
 * EStreamError, and a failed open as an EFOpenError.
 */
#include "RecordStream.h"

#include "TempFolder.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using Mode = TRecordStream::Mode;
using Factory = std::function<std::unique_ptr<TRecordStream>(const QString&, Mode)>;

// Lets one case table open different stream subclasses through the same call. Stream must be
// constructible from a path and a Mode.
template <class Stream> Factory factory() {
    return [](const QString& path, Mode mode) { return std::make_unique<Stream>(path, mode); };
}

// Bytes 0, 1, 2, ... wrapping at 251, so that every record of a file differs from the next.
QByteArray counting(int size) {
    // For example, size 279 gives bytes 0 to 250 and then 0 to 27.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

TEST(RecordStreamTest, CountsIndexesAndStepsBackAsTheFileKindsNeed) {
    struct Case {
        const char* name;
        Factory open;
        int recordSize;
        int fileSize;
        int reads;     // ReadRecord calls from the start
        int backSteps; // BackOneRecord calls after them
        std::int64_t count;
        std::int64_t indexAfter;
        const char* error; // text of the error of the last back step, or nullptr
    };
    // The count is the number of whole records, so 279 bytes of 140-byte records is 1. The index
    // is the next record's number: 3 reads of 3 records leave it at 4, and 4 reads then 2 back
    // steps over 5 records leave it at 3. An empty file counts 0 and stands at index 1.
    const Case cases[] = {
        {"partial trailing record is not counted", factory<TRecordMthLibStream>(), 140, 279, 1, 0,
         1, 2, nullptr},
        {"empty file", factory<TRecordConcStream>(), 8, 0, 0, 0, 0, 1, nullptr},
        {"index after the last record", factory<TRecordIntTimesStream>(), 75, 3 * 75, 3, 0, 3, 4,
         nullptr},
        {"back to the start after the first read", factory<TRecordCalibrationStream>(), 256,
         2 * 256, 1, 1, 2, 1, nullptr},
        {"back beyond the start", factory<TRecordAnalysisStream>(), 256, 2 * 256, 1, 2, 2, 1,
         "Cannot read beyond beginning of the  file."},
        {"back from the middle", factory<TRecordBaselineStream>(), 52, 5 * 52, 4, 2, 5, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QByteArray bytes = counting(c.fileSize);
        const QString path = folder.put(QStringLiteral("records.sc"), bytes);
        // Every case opens read-only, and the unique_ptr owns the stream until the end of the
        // iteration.
        const auto stream = c.open(path, Mode::ReadOnly);
        // The record size comes from the subclass, not from the file.
        EXPECT_EQ(stream->RecordSize(), c.recordSize);
        EXPECT_EQ(stream->RecordCount(), c.count);

        std::vector<char> buffer(c.recordSize);
        for (int r = 0; r < c.reads; ++r) {
            // Each full read returns the record size, and its bytes must equal the slice of the
            // counting data at offset r × recordSize.
            ASSERT_EQ(stream->ReadRecord(buffer.data()), c.recordSize);
            EXPECT_EQ(QByteArray(buffer.data(), c.recordSize),
                      bytes.mid(r * c.recordSize, c.recordSize));
        }
        for (int b = 0; b < c.backSteps; ++b) {
            const bool last = b == c.backSteps - 1;
            // Only the last back step of a case that names an error is expected to throw. The
            // position is taken first to show that a refused step leaves the stream where it was.
            if (last && c.error) {
                const std::int64_t before = stream->Position();
                try {
                    stream->BackOneRecord();
                    ADD_FAILURE() << "no error";
                } catch (const EStreamError& e) {
                    EXPECT_STREQ(e.what(), c.error);
                }
                EXPECT_EQ(stream->Position(), before);
            } else {
                stream->BackOneRecord();
            }
        }
        EXPECT_EQ(stream->RecordIndex(), c.indexAfter);
    }
}

TEST(RecordStreamTest, ReadingPastTheEndReturnsFewerBytesAndLeavesTheRestOfTheBuffer) {
    TempFolder folder;
    const QByteArray bytes = counting(279);
    TRecordMthLibStream stream(folder.put(QStringLiteral("Method.lib"), bytes), Mode::ReadOnly);
    std::vector<char> buffer(140);
    stream.ReadRecord(buffer.data());
    std::fill(buffer.begin(), buffer.end(), '\x7F');
    // The second read finds only the 139 bytes after the first 140-byte record. It writes just
    // those, so the 0x7F marker in buffer[139] must survive. A third read at the end returns 0.
    EXPECT_EQ(stream.ReadRecord(buffer.data()), 139);
    EXPECT_EQ(QByteArray(buffer.data(), 139), bytes.mid(140));
    EXPECT_EQ(buffer[139], '\x7F');
    EXPECT_EQ(stream.ReadRecord(buffer.data()), 0);
}

TEST(RecordStreamTest, ReplaceFoundRecordInPlaceAndAppendAtTheEnd) {
    TempFolder folder;
    const QString path = folder.put(QStringLiteral("Std1.sgf.sc"), "AAAAAAAABBBBBBBBCCCCCCCC");
    {
        TRecordConcStream stream(path, Mode::ReadWrite);
        char record[8];
        // Sequential search for the "B" record, then overwrite it where it was found.
        do
            stream.ReadRecord(record);
        while (record[0] != 'B');
        // The search loop read the B record and so stands at index 3. Stepping back returns to 2,
        // and the write overwrites that record in place and moves on to 3.
        stream.BackOneRecord();
        stream.WriteRecord("bbbbbbbb");
        EXPECT_EQ(stream.RecordIndex(), 3);
        // AppendRecord writes at the end whatever the position, so the seek to 0 does not matter.
        // The count becomes 4 and the index 5.
        stream.Seek(0);
        stream.AppendRecord("DDDDDDDD");
        EXPECT_EQ(stream.RecordCount(), 4);
        EXPECT_EQ(stream.RecordIndex(), 5);
    }
    // The stream's scope has ended before the file is read back.
    EXPECT_EQ(TempFolder::take(path), QByteArray("AAAAAAAAbbbbbbbbCCCCCCCCDDDDDDDD"));
}

TEST(RecordStreamTest, CreateEmptiesAnExistingFileAndWriteAtTheStartEqualsAppend) {
    TempFolder folder;
    const QString path = folder.put(QStringLiteral("Calibration.sc"), counting(3 * 256));
    const QByteArray record(256, 'r');
    {
        // Create empties the 768-byte file, so the stream starts with no records at index 1.
        TRecordCalibrationStream stream(path, Mode::Create);
        EXPECT_EQ(stream.RecordCount(), 0);
        EXPECT_EQ(stream.RecordIndex(), 1);
        stream.WriteRecord(record.constData());
    }
    {
        TRecordCalibrationStream stream(folder.path(QStringLiteral("Other.sc")), Mode::Create);
        stream.AppendRecord(record.constData());
    }
    // A write at the start of an empty stream and an append to a new file leave the same single
    // record.
    EXPECT_EQ(TempFolder::take(path), record);
    EXPECT_EQ(TempFolder::take(folder.path(QStringLiteral("Other.sc"))), record);
}

TEST(RecordStreamTest, IntTimesHeaderIsWrittenAndSkippedThroughThePlainOperations) {
    TempFolder folder;
    const QString path = folder.path(QStringLiteral("IntTimes.sc"));
    const QByteArray first = QByteArray(75, 'x');
    const QByteArray second = QByteArray(75, 'y');
    {
        TRecordIntTimesStream stream(path, Mode::Create);
        const std::int32_t header = 2;
        // The 4-byte header goes through the plain Write, ahead of the records.
        stream.Write(&header, 4);
        stream.WriteRecord(first.constData());
        stream.WriteRecord(second.constData());
    }
    TRecordIntTimesStream stream(path, Mode::ReadOnly);
    EXPECT_EQ(stream.Size(), 4 + 2 * 75);
    // Size includes the header, so the record count here is (154 − 4) / 75 = 2.
    EXPECT_EQ((stream.Size() - 4) / stream.RecordSize(), 2);
    std::int32_t header = 0;
    // The plain Read consumes the header, so the next ReadRecord starts at the first record.
    EXPECT_EQ(stream.Read(&header, 4), 4);
    EXPECT_EQ(header, 2);
    char record[75];
    stream.ReadRecord(record);
    EXPECT_EQ(QByteArray(record, 75), first);
    stream.ReadRecord(record);
    EXPECT_EQ(QByteArray(record, 75), second);
}

TEST(RecordStreamTest, OpenFailuresRaiseAFileErrorNamingTheFile) {
    TempFolder folder;
    struct Case {
        const char* name;
        QString path;
        Mode mode;
    };
    const Case cases[] = {
        {"missing file read only", folder.path(QStringLiteral("Graph.lib")), Mode::ReadOnly},
        {"missing file read and write", folder.path(QStringLiteral("Graph.lib")), Mode::ReadWrite},
        {"create in a missing folder", folder.path(QStringLiteral("Graphs/Graph.lib")),
         Mode::Create},
    };
    for (const Case& c : cases) {
        try {
            TRecordMthLibStream stream(c.path, c.mode);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const EFOpenError& e) {
            // The message must contain the full path that failed to open.
            EXPECT_NE(std::string(e.what()).find(c.path.toStdString()), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // Opening for read and write must not create the file it could not find.
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("Graph.lib"))));
}

TEST(RecordStreamTest, WriteToAReadOnlyStreamRaisesAndChangesNothing) {
    TempFolder folder;
    const QString path = folder.put(QStringLiteral("Analysis.sc"), counting(256));
    TRecordAnalysisStream stream(path, Mode::ReadOnly);
    const QByteArray record(256, 'z');
    // Both write paths refuse a read-only stream, and the file keeps its original bytes.
    EXPECT_THROW(stream.WriteRecord(record.constData()), EStreamError);
    EXPECT_THROW(stream.AppendRecord(record.constData()), EStreamError);
    EXPECT_EQ(TempFolder::take(path), counting(256));
}

TEST(RecordStreamTest, TheBaseClassWithoutARecordSizeRefusesRecordOperations) {
    TempFolder folder;
    TRecordStream stream(folder.put(QStringLiteral("any.sc"), counting(10)), Mode::ReadOnly);
    char buffer[1];
    // The base class has no record size, so the record operations throw instead of dividing or
    // reading.
    EXPECT_THROW(stream.RecordCount(), EStreamError);
    EXPECT_THROW(stream.ReadRecord(buffer), EStreamError);
    EXPECT_THROW(stream.BackOneRecord(), EStreamError);
}

} // namespace

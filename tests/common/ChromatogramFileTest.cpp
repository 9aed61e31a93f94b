/*
 * Tests reading and writing chromatogram files, and the helpers that set the chart ranges. A file
 * starts with a 243-byte header: length-prefixed fields of 11, 101 and 101 bytes for the tag,
 * title and method path, then a 30-byte instrument-settings record. After the header come 8-byte
 * slots of two single-precision floats, where x -1 and y -2 mark the end of the points.
 * writeChromatogramHeader creates the file and writeChromatogramPoints then fills every slot.
 * loadChromatogram reads each version with its own slot count, while readChromatogramCurrentLayout
 * reads every file with the current layout.
 */
#include "ChromatogramFile.h"

#include "ByteBuilder.h"
#include "TempFolder.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

// A typical first-type method: gain 100, ratio mode, analysis gas on, dryer off.
TInstrumentSettings sampleSettings() {
    return TInstrumentSettings{.Gain = 2,
                               .Mode = 0,
                               .AnalysisGas = true,
                               .DryerGas = false,
                               .Pump1 = 30,
                               .Pump2 = 40,
                               .AnalysisTime = 15}; // currents stay "not known" (-99.0)
}

// The same record spelled out from the documented field offsets.
QByteArray sampleSettingsBytes() {
    // Gain is at offset 0 and Mode at 4, the two gas flags are single bytes at 8 and 9, the pumps
    // are at 10 and 14, the analysis time is at 18, and the two floats are at 22 and 26, making 30
    // bytes in all.
    return ByteBuilder()
        .i32(2)
        .i32(0)
        .u8(1)
        .u8(0)
        .i32(30)
        .i32(40)
        .i32(15)
        .f32(-99.0f)
        .f32(-99.0f)
        .bytes();
}

// Points whose values are exact in single precision, so a round trip compares exactly.
std::vector<ChromatogramPoint> ramp(int n) {
    std::vector<ChromatogramPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back({i * 0.25, i * 10.0 + 0.5});
    return points;
}

QByteArray slot(float x, float y) {
    return ByteBuilder().f32(x).f32(y).bytes();
}

QByteArray slotsOf(const std::vector<ChromatogramPoint>& points, int slotCount) {
    ByteBuilder b;
    for (int i = 0; i < slotCount; ++i) {
        // Slots past the points get the (-1, -2) end mark, so a fixture is always exactly
        // slotCount slots.
        if (size_t(i) < points.size())
            b.f32(float(points[i].x)).f32(float(points[i].y));
        else
            b.f32(-1.0f).f32(-2.0f);
    }
    return b.bytes();
}

QByteArray header(const QByteArray& tag, const QByteArray& title, const QByteArray& method) {
    // Each shortString(n) is one length byte followed by n bytes, so this header is 11 + 101 + 101
    // + 30 = 243 bytes.
    return ByteBuilder()
        .shortString(10, tag)
        .shortString(100, title)
        .shortString(100, method)
        .raw(sampleSettingsBytes())
        .bytes();
}

QString recorded(const TempFolder& dir, const std::vector<ChromatogramPoint>& points,
                 const QString& title = QStringLiteral("Run A")) {
    const QString file = dir.path(QStringLiteral("run.sgf"));
    // The header is written first because the point write needs an existing chromatogram file.
    EXPECT_TRUE(writeChromatogramHeader(file, title, QStringLiteral("/lab/Methods/As.smf"),
                                        sampleSettings()));
    EXPECT_TRUE(writeChromatogramPoints(file, points));
    return file;
}

} // namespace

TEST(InstrumentSettings, encodesAtTheDocumentedOffsetsAndDecodesBack) {
    const TInstrumentSettings::Bytes bytes = sampleSettings().encode();
    EXPECT_EQ(QByteArray(bytes.data(), bytes.size()), sampleSettingsBytes());
    // decode reads the 30 bytes from a raw pointer and must rebuild the same struct that encode
    // started from.
    EXPECT_EQ(TInstrumentSettings::decode(sampleSettingsBytes().constData()), sampleSettings());
}

TEST(InstrumentSettings, defaultIsNotKnownAndAnyNonZeroByteIsTrue) {
    // A default record stores -1 for gain and mode, false for both flags, -99 for both pumps, zero
    // analysis time and -99.0 for both floats.
    const TInstrumentSettings::Bytes unknown = TInstrumentSettings{}.encode();
    EXPECT_EQ(QByteArray(unknown.data(), unknown.size()), ByteBuilder()
                                                              .i32(-1)
                                                              .i32(-1)
                                                              .u8(0)
                                                              .u8(0)
                                                              .i32(-99)
                                                              .i32(-99)
                                                              .i32(0)
                                                              .f32(-99.0f)
                                                              .f32(-99.0f)
                                                              .bytes());

    QByteArray raw = sampleSettingsBytes();
    // Byte 9 is DryerGas; 0x80 is neither 0 nor 1, yet it decodes as true.
    raw[9] = char(0x80);
    EXPECT_TRUE(TInstrumentSettings::decode(raw.constData()).DryerGas);
}

TEST(ChromatogramFile, runOf100PointsGivesCompleteFileWithEndMarkAfterThePoints) {
    TempFolder dir;
    const auto points = ramp(100);
    const QString file = recorded(dir, points);

    const QByteArray bytes = TempFolder::take(file);
    // 243 header bytes plus 28801 slots of 8 bytes gives 243 + 230408 = 230651.
    ASSERT_EQ(bytes.size(), 230651);
    EXPECT_EQ(bytes.left(243), header("version109", "Run A", "/lab/Methods/As.smf"));
    EXPECT_EQ(bytes.mid(243, 100 * 8), slotsOf(points, 100));
    // The end mark follows the last point directly, here in slot 101, and the unused slots up to
    // the last one hold it too.
    EXPECT_EQ(bytes.mid(243 + 100 * 8, 8), slot(-1.0f, -2.0f)); // slot 101
    EXPECT_EQ(bytes.right(8), slot(-1.0f, -2.0f));              // slot 28801

    // Both loaders must agree on a current-version file.
    for (const auto& read : {loadChromatogram(file), readChromatogramCurrentLayout(file)}) {
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(read.data.tag, "version109");
        EXPECT_EQ(read.data.title, "Run A");
        EXPECT_EQ(read.data.methodPath, "/lab/Methods/As.smf");
        EXPECT_EQ(read.data.settings, sampleSettings());
        EXPECT_EQ(read.data.points, points);
        EXPECT_TRUE(read.data.complete);
    }
}

TEST(ChromatogramFile, keepsAtMost28800PointsAndAlwaysEndsWithAnEndMark) {
    struct Case {
        int recorded;
        int kept;
    };
    // 28801 slots hold at most 28800 points, since the last slot keeps the end mark. Extra points
    // are dropped from the end, so the last kept point is points[kept - 1], and the size stays
    // 230651 for every count checked.
    for (const Case c : {Case{0, 0}, Case{28799, 28799}, Case{28800, 28800}, Case{28801, 28800},
                         Case{30000, 28800}}) {
        SCOPED_TRACE(c.recorded);
        TempFolder dir;
        const auto points = ramp(c.recorded);
        const QString file = recorded(dir, points);
        const QByteArray bytes = TempFolder::take(file);
        EXPECT_EQ(bytes.size(), 230651);
        EXPECT_EQ(bytes.right(8), slot(-1.0f, -2.0f));
        const auto read = loadChromatogram(file);
        ASSERT_EQ(read.data.points.size(), size_t(c.kept));
        if (c.kept > 0) {
            EXPECT_EQ(read.data.points.back(), points[c.kept - 1]);
        }
    }
}

TEST(ChromatogramFile, titleIsTheFirstLineCutTo100Characters) {
    const QString hundred(100, u'a');
    struct Case {
        const char* name;
        QString chartTitle;
        QString stored;
    };
    const Case cases[] = {
        {"plain", "Standard 10 ppb", "Standard 10 ppb"},
        {"second line dropped", "Line one\r\nLine two", "Line one"},
        {"line feed only", "Only\nthis", "Only"},
        {"cut to 100", hundred + "bcd", hundred},
        {"exactly 100", hundred, hundred},
        {"empty", "", ""},
        {"code page text", QString::fromUtf8("As 5 µg/l"), QString::fromUtf8("As 5 µg/l")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString file = recorded(dir, ramp(3), c.chartTitle);
        const QByteArray bytes = TempFolder::take(file);
        // Byte 11 is the title's length byte, right after the 11-byte tag field. It equals the
        // character count, so "µ" takes one byte in the stored encoding.
        EXPECT_EQ(quint8(bytes[11]), c.stored.size());
        EXPECT_EQ(loadChromatogram(file).data.title, c.stored);
        // chromatogramTitleLine applies the same rule without a file: the text up to the first CR
        // or LF, then at most 100 characters.
        EXPECT_EQ(chromatogramTitleLine(c.chartTitle), c.stored);
    }
}

TEST(ChromatogramFile, titleRewriteChangesOnlyBytes11To111) {
    TempFolder dir;
    const QString file = recorded(dir, ramp(50), QStringLiteral("Old title that is longer"));
    const QByteArray before = TempFolder::take(file);

    // Only the first line of the new title is stored.
    ASSERT_TRUE(rewriteChromatogramTitle(file, QStringLiteral("New title\r\nsecond line")));

    const QByteArray after = TempFolder::take(file);
    ASSERT_EQ(after.size(), before.size());
    // Bytes 0 to 10 are the tag, and bytes 112 onward are the method, the settings and the points.
    // Only the title's length byte and its 100-byte field change, even though the old title was
    // longer.
    EXPECT_EQ(after.left(11), before.left(11));
    EXPECT_EQ(after.mid(11, 101), ByteBuilder().shortString(100, "New title").bytes());
    EXPECT_EQ(after.mid(112), before.mid(112));
}

TEST(ChromatogramFile, olderVersionsLoadWithTheirOwnLayout) {
    // Each fixture fills every slot its version has and continues with more slots, so a loader
    // that reads the wrong slot count shows a different number of points.
    struct Case {
        const char* tag;
        int slotCount;
    };
    for (const Case c : {Case{"version109", 28801}, Case{"version108", 14401},
                         Case{"version107", 7201}, Case{"ORVI", 7201}}) {
        SCOPED_TRACE(c.tag);
        TempFolder dir;
        // There are ten more points than slots, so no end mark exists, and the point count read
        // equals the version's slot count: 28801, 14401 or 7201.
        const auto points = ramp(c.slotCount + 10);
        const QString file =
            dir.put("old.sgf", header(c.tag, "Old run", "C:\\ORVI\\Methods\\Se.smf") +
                                   slotsOf(points, c.slotCount + 10));
        const auto read = loadChromatogram(file);
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(read.data.title, "Old run");
        EXPECT_EQ(read.data.methodPath, "C:\\ORVI\\Methods\\Se.smf");
        EXPECT_EQ(read.data.settings, sampleSettings());
        EXPECT_EQ(read.data.points.size(), size_t(c.slotCount));
        EXPECT_EQ(read.data.points.back(), points[c.slotCount - 1]);
    }
}

TEST(ChromatogramFile, lengthBytesAboveTheCapacityReadOnlyTheirOwnField) {
    // Damaged or foreign headers: every length byte 255, more than any field holds.
    TempFolder dir;
    const auto points = ramp(3);
    // Each length byte says 255, but the fields are 10, 100 and 100 bytes. Each read must stop at
    // its field's size so that the next field and the settings still start at their fixed offsets.
    const QByteArray head = ByteBuilder()
                                .u8(255)
                                .raw("version109")
                                .u8(255)
                                .fill(100, 'T')
                                .u8(255)
                                .fill(100, 'M')
                                .raw(sampleSettingsBytes())
                                .bytes();
    const QString file = dir.put("long.sgf", head + slotsOf(points, 28801));
    for (const auto& read : {loadChromatogram(file), readChromatogramCurrentLayout(file)}) {
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(read.data.tag, "version109");
        EXPECT_EQ(read.data.title, QString(100, 'T'));
        EXPECT_EQ(read.data.methodPath, QString(100, 'M'));
        EXPECT_EQ(read.data.settings, sampleSettings());
        EXPECT_EQ(read.data.points, points);
    }
}

TEST(ChromatogramFile, version108StopsAtItsEndMark) {
    TempFolder dir;
    const auto points = ramp(5);
    const QString file =
        dir.put("v108.sgf", header("version108", "Hg run", "untitled") + slotsOf(points, 14401));
    const auto load = loadChromatogram(file);
    EXPECT_EQ(load.data.points, points);
    EXPECT_TRUE(load.data.complete);
    // The processing program takes every file as the current version; the end mark still
    // stops it inside the shorter slot area, and the file is whole although it ends long
    // before the current layout does.
    const auto calc = readChromatogramCurrentLayout(file);
    EXPECT_EQ(calc.data.title, "Hg run");
    EXPECT_EQ(calc.data.points, points);
    EXPECT_TRUE(calc.data.complete);
}

TEST(ChromatogramFile, version1SkipsItsUnusedFieldAndHasNoSettings) {
    TempFolder dir;
    const auto points = ramp(3);
    // The unused field holds what looks like a title; it must not be taken as one.
    const QByteArray bytes = ByteBuilder()
                                 .shortString(10, "version1")
                                 .shortString(100, "not a title")
                                 .raw(slotsOf(points, 7201))
                                 .bytes();
    const QString file = dir.put("v1.sgf", bytes);
    const auto read = loadChromatogram(file);
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(read.data.tag, "version1");
    EXPECT_EQ(read.data.title, "");
    EXPECT_EQ(read.data.methodPath, "");
    // With no settings record, settings stays empty rather than holding defaults.
    EXPECT_FALSE(read.data.settings.has_value());
    EXPECT_EQ(read.data.points, points);
}

TEST(ChromatogramFile, shortFilesGiveOnlyThePointsTheyHold) {
    const auto points = ramp(20);
    const QByteArray full = header("version109", "Cut", "untitled") + slotsOf(points, 28801);
    struct Case {
        const char* name;
        qsizetype size;
        size_t points;
        bool complete;
    };
    const Case cases[] = {
        {"run that never ended", 243, 0, false},
        {"cut inside the points", 243 + 10 * 8 + 4, 10, false},
        {"cut after the end mark", 243 + 30 * 8, 20, true},
        {"cut right after the end mark", 243 + 21 * 8, 20, true},
        {"cut right before the end mark", 243 + 20 * 8, 20, false},
        {"complete", 230651, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString file = dir.put("cut.sgf", full.left(c.size));
        for (const auto& read : {loadChromatogram(file), readChromatogramCurrentLayout(file)}) {
            ASSERT_TRUE(read) << read.error.toStdString();
            EXPECT_EQ(read.data.title, "Cut");
            ASSERT_EQ(read.data.points.size(), c.points);
            EXPECT_TRUE(
                std::equal(read.data.points.begin(), read.data.points.end(), points.begin()));
            EXPECT_EQ(read.data.complete, c.complete);
        }
    }
}

TEST(ChromatogramFile, readingIntoARecordReplacesEverythingAndSaysWhetherTimesRise) {
    TempFolder dir;
    const auto rising = ramp(30);
    auto falling = ramp(5);
    // 0, 0.25, 0.5, 0.5, 0.25: equal times do not fall, the clock set back at the end does.
    falling[3].x = 0.5;
    falling[4].x = 0.25;
    const QString first = dir.put("a.sgf", header("version109", "A", "m") + slotsOf(rising, 28801));
    const QString second =
        dir.put("b.sgf", header("version108", "B", "n") + slotsOf(falling, 14401));
    const QString bad = dir.put("bad.sgf", "\x0Avers");

    // One record is reused across three reads, which shows that each read replaces every field.
    ChromatogramData data;
    ASSERT_TRUE(readChromatogramCurrentLayout(first, data));
    EXPECT_EQ(data.title, "A");
    EXPECT_EQ(data.points, rising);
    EXPECT_TRUE(data.risesInTime);
    EXPECT_TRUE(data.complete);

    ASSERT_TRUE(readChromatogramCurrentLayout(second, data));
    EXPECT_EQ(data.title, "B");
    EXPECT_EQ(data.tag, "version108");
    EXPECT_EQ(data.points, falling) << "only the second file's points";
    // risesInTime is worked out for each file, so the second read turns it false.
    EXPECT_FALSE(data.risesInTime);

    // A failed read still clears the record, and its error names the file.
    const FileResult failed = readChromatogramCurrentLayout(bad, data);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.error.contains(bad));
    EXPECT_TRUE(data.points.empty());
    EXPECT_EQ(data.title, "");
    EXPECT_FALSE(data.settings.has_value());
}

TEST(ChromatogramFile, filesThatAreNotChromatogramsAreErrorsNamingTheFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases fail at different depths: no bytes at all, a tag cut short, a header cut at 200 of
    // its 243 bytes, and a version1 file whose 101-byte field has only 50 bytes.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the tag", "\x0Avers"},
        {"tag but no header", header("version109", "x", "y").left(200)},
        {"version1 without its field",
         ByteBuilder().shortString(10, "version1").fill(50, 0).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString file = dir.put("bad.sgf", c.bytes);
        const auto read = loadChromatogram(file);
        EXPECT_FALSE(read);
        EXPECT_TRUE(read.error.contains(file)) << read.error.toStdString();
    }
    TempFolder dir;
    const QString missing = dir.path("missing.sgf");
    // A missing file is an error that names its path, for both loaders.
    for (const auto& read : {loadChromatogram(missing), readChromatogramCurrentLayout(missing)})
        EXPECT_TRUE(read.error.contains(missing)) << read.error.toStdString();
}

TEST(ChromatogramFile, readOnlyFileStillLoads) {
    TempFolder dir;
    const QString file = recorded(dir, ramp(4));
    // The file is readable only by its owner, so both loaders must open it for reading alone.
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_EQ(loadChromatogram(file).data.points.size(), 4u);
    EXPECT_EQ(readChromatogramCurrentLayout(file).data.points.size(), 4u);
}

TEST(ChromatogramFile, writesFailClearlyAndLeaveOtherFilesAlone) {
    TempFolder dir;
    const QString missing = dir.path("never-started.sgf");
    // Writing points to a file that no header created fails, names the path and does not create
    // the file; the title rewrite behaves the same way.
    const FileResult points = writeChromatogramPoints(missing, ramp(3));
    EXPECT_TRUE(points.error.contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
    const FileResult title = rewriteChromatogramTitle(missing, "t");
    EXPECT_TRUE(title.error.contains(missing));
    EXPECT_FALSE(QFile::exists(missing));

    const QByteArray notes("lab notes, not a chromatogram");
    const QString other = dir.put("notes.txt", notes);
    // Both writers refuse a file that is not a chromatogram, and its bytes stay unchanged.
    EXPECT_FALSE(writeChromatogramPoints(other, ramp(3)));
    EXPECT_FALSE(rewriteChromatogramTitle(other, "t"));
    EXPECT_EQ(TempFolder::take(other), notes);

    const QString noFolder = dir.path("Graphs/run.sgf");
    // The header write fails when the folder does not exist, and its error names the path.
    EXPECT_TRUE(writeChromatogramHeader(noFolder, "t", "m", {}).error.contains(noFolder));
}

TEST(ChromatogramFile, secondPointWriteReplacesTheFirst) {
    TempFolder dir;
    const QString file = recorded(dir, ramp(10));
    // After four points are written over ten, the size stays 230651 and only the four new points
    // read back.
    ASSERT_TRUE(writeChromatogramPoints(file, ramp(4)));
    EXPECT_EQ(TempFolder::take(file).size(), 230651);
    EXPECT_EQ(loadChromatogram(file).data.points, ramp(4));
}

TEST(AxisRange, setsMaximumFirstOnlyWhenTheNewMinimumIsAboveTheCurrentMaximum) {
    struct Case {
        const char* name;
        double currentMax, newMin, newMax;
        QStringList calls;
    };
    // The maximum goes first only when newMin is above currentMax, because setting minimum 20
    // first would briefly put it above the old maximum 15. When the new minimum equals the current
    // maximum, as with 15 against 15, the minimum goes first.
    const Case cases[] = {
        {"range moves up past the old one", 15, 20, 30, {"max 30", "min 20"}},
        {"overlapping range", 15, 5, 30, {"min 5", "max 30"}},
        {"new minimum equal to current maximum", 15, 15, 30, {"min 15", "max 30"}},
        {"range moves down", 15, -10, -5, {"min -10", "max -5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        setAxisRangeInOrder(
            c.currentMax, c.newMin, c.newMax,
            [&](double v) { calls << QStringLiteral("min %1").arg(v); },
            [&](double v) { calls << QStringLiteral("max %1").arg(v); });
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(AxisRange, extentCoversEveryPoint) {
    struct Case {
        const char* name;
        std::vector<ChromatogramPoint> points;
        std::optional<ChromatogramExtent> extent;
    };
    const Case cases[] = {
        {"no points", {}, std::nullopt},
        {"one point", {{2.0, 7.5}}, ChromatogramExtent{2.0, 2.0, 7.5, 7.5}},
        {"baseline below zero, peak in the middle",
         {{0.0, -3.0}, {0.25, 120.0}, {0.5, 15.0}, {0.75, -1.0}},
         ChromatogramExtent{0.0, 0.75, -3.0, 120.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chromatogramExtent(c.points), c.extent);
    }
}

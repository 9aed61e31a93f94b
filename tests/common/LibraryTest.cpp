/*
 * Tests the library index, a flat file of 140-byte records, each holding a path as a length byte
 * plus 127 characters, a 32-bit type and a double day-number date. UpdateLibraryEntry adds,
 * replaces or blanks records and asks a callback before overwriting. readLibraryEntries loads the
 * records, libraryLines formats those of one instrument type, and libraryLineName and
 * libraryLinePath split such lines back. The fixture gives every test a fresh temporary folder
 * with a Methods subfolder and counts how often the callback is asked.
 */
#include "Library.h"

#include "ByteBuilder.h"
#include "InstrumentSettings.h"
#include "RecordStream.h"
#include "TempFolder.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

// 5 Mar 2024 is day 45356 after 30 Dec 1899 (1 Jan 2024 is 45292, plus 31 + 29 + 4 days).
constexpr double March5Noon = 45356.5;
constexpr double March5Evening = 45356.75; // 18:00

// Builds one index record byte for byte: 128 + 4 + 8 = 140 bytes.
QByteArray entryBytes(const QByteArray& path, int type, double date) {
    return ByteBuilder().shortString(127, path).i32(type).f64(date).bytes();
}

// A Methods folder inside a temporary folder, as the program lays it out.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(dir.folder()).mkpath("Methods")); }

    // Runs UpdateLibraryEntry on the Methods folder with a callback that counts each call in
    // questions and returns answer; with noPrompt set, the cases below show the callback is never
    // asked.
    bool update(const QString& path, int type, double date, bool answer = true,
                bool noPrompt = false) {
        return UpdateLibraryEntry(methods(), path, type, noPrompt, date, [&] {
            ++questions;
            return answer;
        });
    }
    QString methods() const { return dir.folder() + "Methods/"; }
    QString index() const { return methods() + "Method.lib"; }
    QString method(const char* name) const { return methods() + name; }

    TempFolder dir;
    int questions = 0;
};

} // namespace

TEST_F(LibraryTest, firstAddWritesOneEntryInTheDocumentedLayout) {
    // A new path needs no confirmation, and ATamsolan_HPLC is stored as type 1.
    ASSERT_TRUE(update(method("As.smf"), ATamsolan_HPLC, March5Noon));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(TempFolder::take(index()),
              entryBytes((methods() + "As.smf").toLatin1(), 1, March5Noon));
}

TEST_F(LibraryTest, savingTheSamePathAgainAsksAndKeepsOneEntryWithTheNewerDate) {
    struct Case {
        const char* name;
        const char* secondPath;
        bool answer;
        bool noPrompt;
        bool result;
        int questions;
        const char* storedPath;
        double storedDate;
    };
    // Each case adds Se.smf and As.smf, then saves the second path again at 18:00. Matching
    // ignores letter case, so AS.SMF replaces As.smf in its own slot and takes the new spelling. A
    // declined question keeps the noon date and returns false, and noPrompt skips the question.
    const Case cases[] = {
        {"confirmed", "As.smf", true, false, true, 1, "As.smf", March5Evening},
        {"declined", "As.smf", false, false, false, 1, "As.smf", March5Noon},
        {"no prompt", "As.smf", false, true, true, 0, "As.smf", March5Evening},
        {"other letter case", "AS.SMF", true, false, true, 1, "AS.SMF", March5Evening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(index());
        questions = 0;
        ASSERT_TRUE(update(method("Se.smf"), ADovrel_HPLC, March5Noon));
        ASSERT_TRUE(update(method("As.smf"), ADovrel_HPLC, March5Noon));
        EXPECT_EQ(update(method(c.secondPath), ADovrel_HPLC, March5Evening, c.answer, c.noPrompt),
                  c.result);
        EXPECT_EQ(questions, c.questions);
        const auto entries = readLibraryEntries(index());
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 2u);
        // ADovrel_HPLC is stored as type 0, and the replaced entry stays second instead of moving
        // to the end.
        EXPECT_EQ(entries->at(1), (LibraryEntry{method(c.storedPath), 0, c.storedDate}));
        EXPECT_EQ(entries->at(0).path, method("Se.smf"));
    }
}

TEST_F(LibraryTest, removalBlanksTheEntryInPlaceAndItIsNoLongerListed) {
    for (const char* name : {"a.smf", "b.smf", "c.smf"})
        update(method(name), ADovrel_HPLC, March5Noon);

    // B.smf matches b.smf regardless of case, and removal asks nothing.
    ASSERT_TRUE(update(method("B.smf"), LibraryEntry::RemovedType, March5Evening));
    EXPECT_EQ(questions, 0);
    const QByteArray bytes = TempFolder::take(index());
    ASSERT_EQ(bytes.size(), 3 * 140);
    // The second record keeps its slot but holds a one-space path, type -1 and the removal date,
    // so the file stays three records long.
    EXPECT_EQ(bytes.mid(140, 140), entryBytes(" ", -1, March5Evening));

    const auto entries = readLibraryEntries(index());
    const QStringList expected = {libraryLine(method("a.smf"), March5Noon),
                                  libraryLine(method("c.smf"), March5Noon)};
    EXPECT_EQ(libraryLines(*entries, ADovrel_HPLC), expected);
    // Entries are filtered by type, so the other instrument sees none of them.
    EXPECT_TRUE(libraryLines(*entries, ATamsolan_HPLC).isEmpty());

    // Removing a path that was never listed appends it marked as removed.
    ASSERT_TRUE(update(method("x.smf"), LibraryEntry::RemovedType, March5Evening));
    EXPECT_EQ(TempFolder::take(index()).mid(3 * 140),
              entryBytes((methods() + "x.smf").toLatin1(), -1, March5Evening));
}

TEST_F(LibraryTest, listingShowsOnlyTheCurrentTypeAsNameDatePath) {
    update(method("As.smf"), ADovrel_HPLC, March5Noon);
    update(method("Hg.smf"), ATamsolan_HPLC, March5Evening);
    const auto entries = readLibraryEntries(index());
    ASSERT_TRUE(entries);
    // Each line is the file name, the date as dd Mmm yyyy hh:mm, and the full path, separated by
    // commas.
    EXPECT_EQ(libraryLines(*entries, ADovrel_HPLC),
              QStringList{"As.smf,05 Mar 2024 12:00," + method("As.smf")});
    EXPECT_EQ(libraryLines(*entries, ATamsolan_HPLC),
              QStringList{"Hg.smf,05 Mar 2024 18:00," + method("Hg.smf")});
}

TEST_F(LibraryTest, indexFollowsTheFolderAndAMissingIndexIsReportedAsSuch) {
    // A missing index gives an empty optional, not an empty list.
    EXPECT_FALSE(readLibraryEntries(index()).has_value());
    ASSERT_TRUE(QDir(dir.folder()).mkpath("Graphs"));
    const QString graphs = dir.folder() + "Graphs/";
    ASSERT_TRUE(
        UpdateLibraryEntry(graphs, graphs + "run1.sgf", 0, false, March5Noon, [] { return true; }));
    EXPECT_TRUE(QFile::exists(graphs + "Graph.lib"));
    EXPECT_FALSE(QFile::exists(index()));

    struct Case {
        QString folder;
        QString index;
    };
    // As these cases show, a folder ending in Methods/ gets Method.lib, even OldMethods/, while
    // lowercase methods/ and other folders get Graph.lib.
    for (const Case& c : {Case{"/lab/Methods/", "/lab/Methods/Method.lib"},
                          Case{"/lab/Graphs/", "/lab/Graphs/Graph.lib"},
                          Case{"/lab/OldMethods/", "/lab/OldMethods/Method.lib"},
                          Case{"/lab/methods/", "/lab/methods/Graph.lib"}})
        EXPECT_EQ(libraryIndexPath(c.folder), c.index);
}

TEST_F(LibraryTest, missingFolderFailsWithAnErrorNamingTheIndex) {
    const QString absent = dir.folder() + "Nowhere/Methods/";
    try {
        UpdateLibraryEntry(absent, absent + "m.smf", 0, false, March5Noon, [] { return true; });
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        // The error text, decoded as local 8-bit, must name the index file that could not be
        // opened.
        EXPECT_TRUE(QString::fromLocal8Bit(e.what()).contains(absent + "Method.lib")) << e.what();
    }
}

TEST_F(LibraryTest, pathWithACommaIsListedButOnlyItsLastPartComesBack) {
    update(method("a,b.smf"), ADovrel_HPLC, March5Noon);
    const QStringList lines = libraryLines(*readLibraryEntries(index()), ADovrel_HPLC);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "a,b.smf,05 Mar 2024 12:00," + method("a,b.smf"));
    // The split works on commas, so a comma inside the path shifts the fields: the name comes back
    // as the first part and the path as the last.
    EXPECT_EQ(libraryLineName(lines[0]), "a");
    EXPECT_EQ(libraryLinePath(lines[0]), "b.smf");
}

TEST_F(LibraryTest, damagedIndexListsWhatIsReadableAndStaysUsable) {
    const QString other = dir.put("Methods/As.smf", "[ADovrel]\r\nGain=1\r\n");
    struct Case {
        const char* name;
        QByteArray tail;  // after one good entry
        int listedBefore; // entries of type 0 listed before the add
    };
    // Each tail follows one good record. A 70-byte half record and an all-0xFF record are not
    // listed, while a record with an unrepresentable date and one whose length byte exceeds 127
    // still are.
    const Case cases[] = {
        {"partial last record", QByteArray(70, 'Z'), 1},
        {"garbage record", QByteArray(140, char(0xFF)), 1},
        {"impossible date", entryBytes("/lab/Methods/odd.smf", 0, 1e300), 2},
        {"length byte past the capacity",
         ByteBuilder().u8(200).fill(127, 'p').i32(0).f64(1.0).bytes(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray good = entryBytes((methods() + "As.smf").toLatin1(), 0, March5Noon);
        dir.put("Methods/Method.lib", good + c.tail);
        const auto before = readLibraryEntries(index());
        ASSERT_TRUE(before);
        EXPECT_EQ(libraryLines(*before, ADovrel_HPLC).size(), c.listedBefore);

        // Adding after damaged data must keep the good first record, put the new one last, leave
        // the file a whole number of 140-byte records and leave As.smf unchanged.
        ASSERT_TRUE(update(method("Se.smf"), ADovrel_HPLC, March5Evening));
        const auto after = readLibraryEntries(index());
        ASSERT_TRUE(after);
        EXPECT_EQ(after->front().path, method("As.smf"));
        EXPECT_EQ(after->back(), (LibraryEntry{method("Se.smf"), 0, March5Evening}));
        EXPECT_EQ(TempFolder::take(index()).size() % 140, 0);
        EXPECT_EQ(TempFolder::take(other), "[ADovrel]\r\nGain=1\r\n");
    }
    // A date that cannot be shown leaves the date field empty but keeps the name and path.
    EXPECT_EQ(libraryLine("/lab/Methods/odd.smf", 1e300), "odd.smf,,/lab/Methods/odd.smf");
    // The last double below 1 Jan 10000 would round up to that day.
    EXPECT_EQ(libraryLine("/lab/Methods/odd.smf", std::nextafter(2958466.0, 0.0)),
              "odd.smf,,/lab/Methods/odd.smf");
}

TEST(FileNames, invalidCharactersAndEmptyNamesAreRejected) {
    const QString forbidden = ";,=+<>\"[]|:/\\*?";
    ASSERT_EQ(forbidden.size(), 15);
    // Each of the 15 characters, placed inside an otherwise valid name, makes it invalid.
    for (const QChar c : forbidden) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_FALSE(IsValidFileName(QStringLiteral("run") + c + "1"));
    }
    struct Case {
        const char* name;
        bool valid;
    };
    // An empty name is rejected, but one made only of spaces is accepted.
    for (const Case c : {Case{"", false}, Case{"a,b", false}, Case{"   ", true}, Case{"m1", true},
                         Case{"Std 10 ppb.old", true}, Case{"As(III)-1", true}})
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

TEST(FileNames, methodAndChromatogramNamesGetTheirExtensions) {
    struct Case {
        QString path;
        QString expected;
    };
    // methodFilePath appends .smf only when the name lacks it, while chromatogramFilePath always
    // appends .sgf, even doubling an existing one.
    const Case cases[] = {
        {methodFilePath("/lab/Methods/", "m1"), "/lab/Methods/m1.smf"},
        {methodFilePath("/lab/Methods/", "m1.smf"), "/lab/Methods/m1.smf"},
        {methodFilePath("/lab/Methods/", "m1.sm"), "/lab/Methods/m1.sm.smf"},
        {chromatogramFilePath("/lab/Graphs/", "run1"), "/lab/Graphs/run1.sgf"},
        {chromatogramFilePath("/lab/Graphs/", "run1.sgf"), "/lab/Graphs/run1.sgf.sgf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, c.expected);
}

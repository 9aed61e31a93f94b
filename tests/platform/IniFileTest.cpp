/*
 * Tests IniFile on real files in a TempFolder. Edits must keep the other lines, the comments, the
 * line ends and the key spelling, while look-ups ignore case and blanks. Values that do not
 * convert give the caller's default, text is stored as Windows-1252, and decimals follow the
 * default QLocale on write but accept either separator on read. Names or writes that cannot
 * succeed must raise. One test reads Linux's /proc/self/io to show that many reads of an unchanged
 * file cost about one read of it, while every later change is still seen.
 */
#include "IniFile.h"

#include "TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

using namespace orvi;

namespace {

// A settings file as a Windows installation leaves it: CR LF line ends, a comment, a blank line
// between sections and keys this program does not know.
const QByteArray kSettings = "; written by hand\r\n"
                             "[Settings]\r\n"
                             "ComPort=2\r\n"
                             "Foreign=keep me\r\n"
                             "\r\n"
                             "[ADovrel]\r\n"
                             "Gain=1\r\n"
                             "Pump1=50\r\n";

// Pins the default locale to C for each test and restores the earlier one afterwards, because the
// decimal tests depend on it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(saved_); }

    QString path(const QString& name = QStringLiteral("chrom.ini")) const {
        return dir_.path(name);
    }
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("chrom.ini")) {
        dir_.put(name, bytes);
    }
    QByteArray contents(const QString& name = QStringLiteral("chrom.ini")) const {
        return TempFolder::take(path(name));
    }

    TempFolder dir_;

private:
    // This member is default-constructed before SetUp runs, so it holds the default locale that
    // was in force before the test, and TearDown puts it back.
    QLocale saved_;
};

TEST_F(IniFileTest, WritesChangeOneKeyAndKeepEverythingElseInPlace) {
    put(kSettings);
    IniFile ini(path());
    // The section and key differ in case from the file, so the existing ComPort line is changed in
    // place and keeps its spelling.
    ini.writeInteger(QStringLiteral("SETTINGS"), QStringLiteral("comport"), 5);
    // A new key goes at the end of its section, before the blank line.
    ini.writeString(QStringLiteral("Settings"), QStringLiteral("NewKey"), QStringLiteral("x"));
    // An unknown section is appended at the end of the file.
    ini.writeString(QStringLiteral("ATamsolan"), QStringLiteral("Gain"), QStringLiteral("3"));
    EXPECT_EQ(contents(), QByteArray("; written by hand\r\n"
                                     "[Settings]\r\n"
                                     "ComPort=5\r\n"
                                     "Foreign=keep me\r\n"
                                     "NewKey=x\r\n"
                                     "\r\n"
                                     "[ADovrel]\r\n"
                                     "Gain=1\r\n"
                                     "Pump1=50\r\n"
                                     "[ATamsolan]\r\n"
                                     "Gain=3\r\n"));
}

// Bytes this process has read through read() and its kin so far (Linux's own count).
qint64 bytesReadByThisProcess() {
    // Returns -1 where /proc/self/io cannot be opened, and the test then stops at its ASSERT.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = io.readAll(); // "rchar: 12345\n..."; counted before this read
    // Takes the text between the first colon and the first newline, which is the rchar value, and
    // parses it as a number.
    return text.mid(text.indexOf(':') + 1, text.indexOf('\n') - text.indexOf(':') - 1)
        .trimmed()
        .toLongLong();
}

TEST_F(IniFileTest, ReadingManyKeysReadsTheFileOnceAndStillSeesEveryChange) {
    QByteArray big = "[Settings]\r\n";
    for (int i = 0; i < 200; ++i)
        big += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
    put(big);
    // Written an hour ago, as a settings file read at start-up usually was.
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Backdating gives the file read first a different modification time from the same-size
        // rewrite further down.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }
    const IniFile ini(path());
    const qint64 before = bytesReadByThisProcess();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(ini.readInteger("Settings", "Key" + QString::number(i), -1), i * 7) << i;
    // The read of /proc/self/io itself counts too; 200 reads of the file would be 200 times
    // its size.
    EXPECT_LT(bytesReadByThisProcess() - before, 2 * big.size() + 4096);

    // Another writer's change, and a rewrite in place with the size kept, are both seen.
    IniFile(path()).writeInteger("Settings", "Key5", 99);
    // A write through a second IniFile object must be seen by the first.
    EXPECT_EQ(ini.readInteger("Settings", "Key5", -1), 99);
    // Changing Key7=49 to Key7=50 keeps every byte count, so only the content and the time differ.
    put(QByteArray(big).replace("Key7=49", "Key7=50"));
    EXPECT_EQ(ini.readInteger("Settings", "Key7", -1), 50);
    QFile::remove(path());
    // Once the file is deleted, the default comes back.
    EXPECT_EQ(ini.readInteger("Settings", "Key7", -1), -1);
}

TEST_F(IniFileTest, LinuxLineEndsStayLinuxLineEnds) {
    // With LF ends already in the file, the added line ends in LF too.
    put("[A]\nx=1\n");
    IniFile(path()).writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(contents(), QByteArray("[A]\nx=1\ny=2\n"));
}

TEST_F(IniFileTest, FileIsCreatedOnTheFirstWriteOnly) {
    IniFile ini(path());
    // Reading a missing file gives the default and creates nothing. The first write makes the
    // file, with CR LF ends.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("ComPort"), 7), 7);
    EXPECT_FALSE(QFile::exists(path()));
    ini.writeBool(QStringLiteral("Settings"), QStringLiteral("Direct"), true);
    EXPECT_EQ(contents(), QByteArray("[Settings]\r\nDirect=1\r\n"));
}

TEST_F(IniFileTest, LookUpIgnoresCaseAndSurroundingBlanks) {
    // Blanks inside the brackets and around the key and value are trimmed, so the value reads as
    // 2.5.
    put("[ Scale_Settings ]\r\n  MinimumXasValue = 2.5 \r\n;MaximumXasValue=9\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("scale_settings"), QStringLiteral("MINIMUMXASVALUE"),
                             QString()),
              QStringLiteral("2.5"));
    // A commented-out key is no key.
    EXPECT_FALSE(
        ini.valueExists(QStringLiteral("Scale_Settings"), QStringLiteral("MaximumXasValue")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("SCALE_SETTINGS")));
}

TEST_F(IniFileTest, ValuesThatDoNotConvertGiveTheDefault) {
    put("[S]\r\n"
        "Text=\r\n"
        "Number=12abc\r\n"
        "Hex=0x1F\r\n"
        "Dollar=$10\r\n"
        "Negative=-40\r\n"
        "Huge=99999999999\r\n"
        "Float=abc\r\n"
        "FloatOk=0.5\r\n");
    IniFile ini(path());
    const QString s = QStringLiteral("S");
    // A key present with an empty value is an empty text, not the default.
    EXPECT_EQ(ini.readString(s, QStringLiteral("Text"), QStringLiteral("def")), QString());
    EXPECT_EQ(ini.readString(s, QStringLiteral("Missing"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(
        ini.readString(QStringLiteral("Nowhere"), QStringLiteral("Text"), QStringLiteral("d")),
        QStringLiteral("d"));

    struct Case {
        const char* key;
        int expected;
    };
    // Hex 0x1F gives 31 and $10 gives 16. The values 12abc, an empty value and one beyond the int
    // range give the default 9.
    const Case integers[] = {{"Text", 9},       {"Number", 9}, {"Hex", 31},   {"Dollar", 16},
                             {"Negative", -40}, {"Huge", 9},   {"Missing", 9}};
    for (const Case& c : integers)
        EXPECT_EQ(ini.readInteger(s, QString::fromLatin1(c.key), 9), c.expected) << c.key;

    // Text that is not a number, or an empty value, gives the default.
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Float"), 1.25), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("Text"), 1.25), 1.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(s, QStringLiteral("FloatOk"), 1.25), 0.5);
}

TEST_F(IniFileTest, BooleansAreOneAndZeroAndAnyNonZeroNumberReadsTrue) {
    put("[B]\r\nOne=1\r\nZero=0\r\nMinus=-1\r\nTwo=2\r\nWord=true\r\nEmpty=\r\n");
    IniFile ini(path());
    struct Case {
        const char* key;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // A non-zero number reads as true and 0 as false. A word, an empty value or a missing key
    // gives the default.
    const Case cases[] = {
        {"One", true, true},      {"Zero", false, false}, {"Minus", true, true},
        {"Two", true, true},      {"Word", false, true},  {"Empty", false, true},
        {"Missing", false, true},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(ini.readBool(QStringLiteral("B"), key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(ini.readBool(QStringLiteral("B"), key, true), c.whenDefaultTrue) << c.key;
    }
    // Writes change values in place: Two=2 becomes Two=1 and Word=true becomes Word=0.
    ini.writeBool(QStringLiteral("B"), QStringLiteral("Word"), false);
    ini.writeBool(QStringLiteral("B"), QStringLiteral("Two"), true);
    EXPECT_EQ(contents(),
              QByteArray("[B]\r\nOne=1\r\nZero=0\r\nMinus=-1\r\nTwo=1\r\nWord=0\r\nEmpty=\r\n"));
}

TEST_F(IniFileTest, DecimalsAreWrittenInTheUserLocaleAndReadInEither) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IniFile ini(path());
    ini.writeFloat(QStringLiteral("ATamsolan"), QStringLiteral("PrimaryCurrent"), 12.5);
    // The sum 0.1 + 0.2 must be written as 0,3, without the trailing digits of its binary error.
    ini.writeFloat(QStringLiteral("ATamsolan"), QStringLiteral("BoostCurrent"), 0.1 + 0.2);
    EXPECT_EQ(contents(), QByteArray("[ATamsolan]\r\nPrimaryCurrent=12,5\r\nBoostCurrent=0,3\r\n"));
    EXPECT_DOUBLE_EQ(
        ini.readFloat(QStringLiteral("ATamsolan"), QStringLiteral("PrimaryCurrent"), 0), 12.5);

    // The same file read where the separator is a point, and one from such a machine read here.
    QLocale::setDefault(QLocale::c());
    // A comma-separated value still reads as 12.5 under the C locale.
    EXPECT_DOUBLE_EQ(
        ini.readFloat(QStringLiteral("ATamsolan"), QStringLiteral("PrimaryCurrent"), 0), 12.5);
    // A point-separated file is read under a German default.
    put("[X]\r\nv=45.75\r\n", QStringLiteral("other.ini"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(IniFile(path(QStringLiteral("other.ini")))
                         .readFloat(QStringLiteral("X"), QStringLiteral("v"), 0),
                     45.75);
}

TEST_F(IniFileTest, EraseSectionRemovesItsKeysAndKeepsTheOthers) {
    // Adds a second [settings] section that differs only in case.
    put(kSettings + "[settings]\r\nComPort=9\r\n");
    IniFile ini(path());
    // Both sections go, along with their keys and the blank line that followed the first.
    ini.eraseSection(QStringLiteral("SETTINGS"));
    EXPECT_EQ(contents(), QByteArray("; written by hand\r\n"
                                     "[ADovrel]\r\n"
                                     "Gain=1\r\n"
                                     "Pump1=50\r\n"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Settings")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Settings"), QStringLiteral("ComPort"), -1), -1);
    EXPECT_EQ(ini.readSections(), QStringList{QStringLiteral("ADovrel")});

    // Erasing an unknown section changes nothing, and on a missing file it creates nothing.
    ini.eraseSection(QStringLiteral("Nowhere"));
    IniFile(path(QStringLiteral("missing.ini"))).eraseSection(QStringLiteral("Settings"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.ini"))));
}

TEST_F(IniFileTest, SectionsAndKeysAreListedInFileOrder) {
    put(kSettings);
    IniFile ini(path());
    EXPECT_EQ(ini.readSections(),
              (QStringList{QStringLiteral("Settings"), QStringLiteral("ADovrel")}));
    // The section name is matched without case, and the keys come in file order.
    EXPECT_EQ(ini.readSection(QStringLiteral("adovrel")),
              (QStringList{QStringLiteral("Gain"), QStringLiteral("Pump1")}));
    EXPECT_TRUE(ini.readSection(QStringLiteral("Nowhere")).isEmpty());

    // deleteKey matches the key without case.
    ini.deleteKey(QStringLiteral("ADovrel"), QStringLiteral("GAIN"));
    EXPECT_EQ(ini.readSection(QStringLiteral("ADovrel")), QStringList{QStringLiteral("Pump1")});
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("Foreign"), QString()),
              QStringLiteral("keep me"));
}

TEST_F(IniFileTest, TextIsStoredAsWindows1252) {
    // The byte 0xB5 in the file reads as the micro sign.
    put("[Sample]\r\nUnit=\xB5g/l\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Sample"), QStringLiteral("Unit"), QString()),
              QString::fromUtf8("\u00B5g/l"));
    ini.writeString(QStringLiteral("Sample"), QStringLiteral("Name"),
                    QString::fromUtf8("\u00C6r\u00F8 \u20AC5"));
    // Æ and ø keep their Latin-1 bytes and € becomes 0x80. The literal is split so the hex escape
    // does not swallow the 5.
    EXPECT_EQ(contents(), QByteArray("[Sample]\r\nUnit=\xB5g/l\r\nName=\xC6r\xF8 \x80"
                                     "5\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("Sample"), QStringLiteral("Name"), QString()),
              QString::fromUtf8("\u00C6r\u00F8 \u20AC5"));
}

TEST_F(IniFileTest, ValuesWithLineBreaksCannotInjectLines) {
    put("[A]\r\nx=1\r\n");
    IniFile ini(path());
    // Each line break, with CR LF counted as one, is stored as a single space, so the value reads
    // back as one [A] x=2 and x stays 1.
    ini.writeString(QStringLiteral("A"), QStringLiteral("note"), QStringLiteral("one\r\n[A]\nx=2"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("note"), QString()),
              QStringLiteral("one [A] x=2"));
}

TEST_F(IniFileTest, NamesThatCouldNotBeReadBackAreRefused) {
    IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
    };
    // A bracket, a line break, an equals sign, a leading semicolon or an empty name each make the
    // write throw std::invalid_argument.
    const Case cases[] = {{"A]", "k"},  {"A\nB", "k"}, {"", "k"},  {"A", "k=v"},
                          {"A", "k\r"}, {"A", ""},     {"A", ";k"}};
    for (const Case& c : cases)
        EXPECT_THROW(ini.writeString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                     QStringLiteral("v")),
                     std::invalid_argument)
            << c.section << " / " << c.key;
    // None of the refused writes creates the file.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, AWriteThatCannotBeDoneRaisesAndLeavesTheOldFile) {
    // The folder is missing: nothing can be written there.
    IniFile missingFolder(dir_.path(QStringLiteral("no/such/folder/chrom.ini")));
    EXPECT_THROW(missingFolder.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 1),
                 IniFileError);

    // A folder standing where the file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir_.folder()).mkdir(QStringLiteral("taken.ini")));
    IniFile taken(path(QStringLiteral("taken.ini")));
    EXPECT_THROW(taken.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 1), IniFileError);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.ini"))).isDir());
}

} // namespace

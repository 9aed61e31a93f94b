/*
 * Tests the grid cell stream reader and writer against bytes that the Records helper builds
 * separately. The reader gets a fixture holding every value type. The writer's output is compared
 * byte for byte. Strings are checked for the type their content picks, a grid is written and read
 * back, and damaged streams must raise GridStreamError. Each stream is a header record with the
 * grid sizes followed by one record per cell, and in the fixture a cell with HasProp set is
 * followed by its property, graphic and string-list records.
 */
#include "GridCellStream.h"

#include "ByteBuilder.h"

#include <gtest/gtest.h>

using orvi::GridCells;
using orvi::GridStreamError;
using orvi::readGridCellStream;
using orvi::writeGridCellStream;

namespace {

// Writes object records byte by byte as the grid component lays them out, independently of
// the code under test.
struct Records {
    // Collects the bytes. Every method below returns *this so records chain, and tests reach into
    // b directly to write type bytes the helper has no method for.
    ByteBuilder b;

    // Writes a one-byte length and then the text, so a name can be at most 255 bytes long. An
    // empty name is the single byte 0, which begin uses and which closes the name run in the
    // fixture.
    Records& name(const QByteArray& text) {
        b.u8(int(text.size())).raw(text);
        return *this;
    }
    // Each record opens with the TPF0 signature, its class name and an empty second name. The no
    // signature case shows that the reader refuses TPF1 in its place.
    Records& begin(const QByteArray& className) {
        b.raw("TPF0");
        return name(className).name("");
    }
    // Two zero bytes close a record opened by begin, so every begin needs a matching end.
    Records& end() {
        b.u8(0).u8(0);
        return *this;
    }
    Records& i8(const QByteArray& prop, int v) {
        name(prop).b.u8(0x02).u8(v);
        return *this;
    }
    Records& i16(const QByteArray& prop, int v) {
        // Two bytes, low byte first, so 300 is written as 2C 01.
        name(prop).b.u8(0x03).u8(v & 0xFF).u8((v >> 8) & 0xFF);
        return *this;
    }
    Records& i32(const QByteArray& prop, int v) {
        // The damage test finds the 300-byte long string's length as 2C 01 00 00, so this
        // four-byte form is low byte first as well.
        name(prop).b.u8(0x04).i32(v);
        return *this;
    }
    Records& str(const QByteArray& prop, const QByteArray& text) {
        // The single length byte limits a short string to 255 bytes, which is the boundary the
        // type test checks.
        name(prop).b.u8(0x06).u8(int(text.size())).raw(text);
        return *this;
    }
    Records& longStr(const QByteArray& prop, const QByteArray& text) {
        // A long string carries a four-byte count of its bytes.
        name(prop).b.u8(0x0C).i32(int(text.size())).raw(text);
        return *this;
    }
    Records& utf8(const QByteArray& prop, const QString& text) {
        const QByteArray u = text.toUtf8();
        // The count is of encoded UTF-8 bytes, so Säure counts 6 and not 5.
        name(prop).b.u8(0x14).i32(int(u.size())).raw(u);
        return *this;
    }
    Records& wide(const QByteArray& prop, const QString& text) {
        // The count is of UTF-16 code units, each written as two bytes low byte first, so the nine
        // units of Ωmega ≥ 5 give a count of 9 and take 18 bytes.
        name(prop).b.u8(0x12).i32(int(text.size()));
        for (QChar c : text)
            b.u8(c.unicode() & 0xFF).u8(c.unicode() >> 8);
        return *this;
    }
    Records& flag(const QByteArray& prop, bool v) {
        // No payload follows: the type byte alone carries the value.
        name(prop).b.u8(v ? 0x09 : 0x08);
        return *this;
    }
    Records& ident(const QByteArray& prop, const QByteArray& id) {
        // An identifier is written as a length-prefixed name after its type byte.
        name(prop).b.u8(0x07);
        return name(id);
    }
    Records& header(int cols, int rows, const QByteArray& widths, const QByteArray& heights) {
        // Builds the header the reader needs first: sizes as one-byte integers, widths and heights
        // as comma-separated short strings, FullGrid true, and an ID of 123456, which needs the
        // four-byte form.
        return begin("TGridPropIO")
            .i8("ColCount", cols)
            .i8("RowCount", rows)
            .str("ColWidths", widths)
            .str("RowHeights", heights)
            .flag("FullGrid", true)
            .i32("ID", 123456)
            .end();
    }
    Records& cell(int col, int row, bool hasProp) {
        // A cell record without a Cell property, the form the writer uses for an empty cell.
        return begin("TGridCellIO").i8("Col", col).i8("Row", row).flag("HasProp", hasProp).end();
    }
    QByteArray bytes() const { return b.bytes(); }
};

// A 3 x 2 grid as another writer saves it: integers of each width, long, UTF-8 and UTF-16
// strings, and an image cell carrying property, graphic and string-list records with values
// of every kind the reader must step over.
QByteArray foreignFixture() {
    Records r;
    r.header(3, 2, "10,20,300", "20,25");
    r.begin("TGridCellIO")
        .i8("Col", 0)
        .i8("Row", 0)
        .str("Cell", "No.")
        .flag("HasProp", false)
        .end();
    // Col and Row use the two- and four-byte forms, and 300 bytes no longer fit a short string.
    r.begin("TGridCellIO")
        .i16("Col", 1)
        .i32("Row", 0)
        .longStr("Cell", QByteArray(300, 'L'))
        .flag("HasProp", false)
        .end();
    r.begin("TGridCellIO")
        .i8("Col", 2)
        .i8("Row", 0)
        .utf8("Cell", QString::fromUtf8("Säure µg/L"))
        .flag("HasProp", false)
        .end();
    r.begin("TGridCellIO")
        .i8("Col", 0)
        .i8("Row", 1)
        .wide("Cell", QString::fromUtf8("Ωmega ≥ 5"))
        .flag("HasProp", false)
        .end();
    // HasProp true announces the property records that follow.
    r.cell(1, 1, true);
    r.begin("TGridCellPropIO")
        .flag("CellProperties.IsBaseCell", true)
        .ident("CellProperties.Alignment", "taLeftJustify")
        .i32("CellProperties.BrushColor", 0x00FFFFFF)
        .ident("CellProperties.FontColor", "clWindowText")
        .str("CellProperties.FontName", "Tahoma")
        .i8("CellProperties.FontSize", 8);
    // Type byte followed by a run of names that an empty name closes.
    r.name("CellProperties.FontStyle").b.u8(0x0B);
    r.name("fsBold").name("fsItalic").name("");
    // Type byte with no payload.
    r.name("CellProperties.CellObject").b.u8(0x0D);
    // HasGraphic true announces the graphic record that follows.
    r.flag("CellProperties.WordWrap", false).flag("HasGraphic", true).end();
    r.begin("TGridGraphicIO")
        .ident("CellGraphic.CellType", "ctImageList")
        .i8("CellGraphic.CellIndex", 19);
    // Type byte with a ten-byte payload of zeros.
    r.name("CellGraphic.CellAngle").b.u8(0x05).fill(10, '\0');
    r.str("CellGraphic.CellText", "").end();
    r.begin("TGridSLIO");
    // Type byte, then a list holding one short string, 19, closed by a zero byte. The test expects
    // this 19 as the image index of cell (1,1).
    r.name("Strings.Strings").b.u8(0x01).u8(0x06).u8(2).raw("19").u8(0);
    r.end();
    // A Windows-1252 short string: 0xB5 is the micro sign.
    r.begin("TGridCellIO")
        .i8("Col", 2)
        .i8("Row", 1)
        .str("Cell", "5 \xB5l")
        .flag("HasProp", false)
        .end();
    return r.bytes();
}

TEST(GridCellStream, readsEveryValueTypeAndTakesTheImageFromTheStringList) {
    const GridCells grid = readGridCellStream(foreignFixture());
    EXPECT_EQ(grid.colCount, 3);
    EXPECT_EQ(grid.rowCount, 2);
    EXPECT_EQ(grid.colWidths, (QList<int>{10, 20, 300}));
    EXPECT_EQ(grid.rowHeights, (QList<int>{20, 25}));
    EXPECT_EQ(grid.cell(0, 0), "No.");
    EXPECT_EQ(grid.cell(1, 0), QString(300, 'L'));
    EXPECT_EQ(grid.cell(2, 0), QString::fromUtf8("Säure µg/L"));
    EXPECT_EQ(grid.cell(0, 1), QString::fromUtf8("Ωmega ≥ 5"));
    // The image cell's record has no Cell property, so its text is empty.
    EXPECT_EQ(grid.cell(1, 1), "");
    // The byte 0xB5 of the short string must read as the micro sign U+00B5.
    EXPECT_EQ(grid.cell(2, 1), QString::fromUtf8("5 µl"));
    // Only the image cell appears in images, keyed by column and row.
    EXPECT_EQ(grid.images, (QHash<QPair<int, int>, int>{{{1, 1}, 19}}));
}

// Written bytes follow the layout: the smallest integer type, short strings for plain text,
// the cell text left out when empty.
TEST(GridCellStream, writesTheDocumentedRecords) {
    // Columns come first, then rows, matching header(cols, rows) and cell(col, row).
    GridCells grid(2, 1);
    grid.colWidths = {50, 200};
    grid.rowHeights = {20};
    grid.setCell(1, 0, "Status");
    const QByteArray expected = Records{}
                                    .begin("TGridPropIO")
                                    .i8("ColCount", 2)
                                    .i8("RowCount", 1)
                                    .str("ColWidths", "50,200")
                                    .str("RowHeights", "20")
                                    .flag("FullGrid", true)
                                    .i16("ID", 300)
                                    .end()
                                    .cell(0, 0, false)
                                    .begin("TGridCellIO")
                                    .i8("Col", 1)
                                    .i8("Row", 0)
                                    .str("Cell", "Status")
                                    .flag("HasProp", false)
                                    .end()
                                    .bytes();
    // ID 300 does not fit one byte, so the expected header holds it in the two-byte form.
    // Comparing hex with spaces makes a mismatch show its byte offset.
    EXPECT_EQ(writeGridCellStream(grid, 300).toHex(' '), expected.toHex(' '));
}

TEST(GridCellStream, stringsTakeTheTypeTheirContentNeeds) {
    struct Case {
        QString text;
        char type;
    };
    const Case cases[] = {
        {QString(255, 'a'), 0x06},
        {QString(256, 'a'), 0x0C},
        {QString::fromUtf8("Säure"), 0x14}, // 6 UTF-8 bytes < 2 x 5 characters
        {QString::fromUtf8("Ωμβ"), 0x12},   // 6 UTF-8 bytes, not below 2 x 3
    };
    for (const Case& c : cases) {
        GridCells grid(1, 1);
        grid.setCell(0, 0, c.text);
        const QByteArray bytes = writeGridCellStream(grid);
        // The Cell name's length byte 4 is at the found position, the four letters follow it, and
        // so at + 5 is the value's type byte.
        const qsizetype at = bytes.indexOf("\x04"
                                           "Cell");
        ASSERT_GE(at, 0);
        EXPECT_EQ(bytes[at + 5], c.type) << c.text.left(10).toStdString();
        EXPECT_EQ(readGridCellStream(bytes).cell(0, 0), c.text);
    }
}

TEST(GridCellStream, roundTripKeepsTextsSizesAndImages) {
    GridCells grid(4, 3);
    grid.colWidths = {50, 60, 70, 2};
    grid.rowHeights = {20, 20, 33};
    grid.setCell(0, 1, "1");
    grid.setCell(3, 2, QString::fromUtf8("Probe µ ≥ 2"));
    grid.setCell(2, 0, QString(400, 'x'));
    grid.images.insert({1, 1}, 20);
    grid.images.insert({1, 2}, 18);
    // 70000 needs the four-byte ID form. The 400 x characters need a long string, and Probe µ ≥ 2
    // takes UTF-8 because its 14 bytes are below 2 x 11.
    const GridCells back = readGridCellStream(writeGridCellStream(grid, 70000));
    EXPECT_EQ(back.cells, grid.cells);
    EXPECT_EQ(back.colWidths, grid.colWidths);
    EXPECT_EQ(back.rowHeights, grid.rowHeights);
    EXPECT_EQ(back.images, grid.images);
}

// Damage is refused whole: every cut of a file, unknown type bytes, lengths beyond the end,
// cells outside the grid, and foreign records.
TEST(GridCellStream, refusesDamagedStreams) {
    const QByteArray good = foreignFixture();
    // Every prefix, from empty to two bytes short of the whole fixture, must throw rather than
    // read past the end.
    for (qsizetype n = 0; n < good.size() - 1; ++n)
        EXPECT_THROW(readGridCellStream(good.left(n)), GridStreamError) << "cut at " << n;

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray unknownType = good;
    // ColCount's name is one length byte plus eight letters, so +9 lands on its type byte, which
    // is replaced with 0x0E.
    unknownType[unknownType.indexOf("\x08"
                                    "ColCount") +
                9] = 0x0E;
    QByteArray hugeLong = good;
    const qsizetype longAt =
        hugeLong.indexOf(QByteArray(1, 0x0C) + QByteArray::fromHex("2c010000"));
    ASSERT_GE(longAt, 0);
    hugeLong.replace(longAt + 1, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray negativeWide = good;
    const qsizetype wideAt =
        negativeWide.indexOf(QByteArray(1, 0x12) + QByteArray::fromHex("09000000"));
    ASSERT_GE(wideAt, 0);
    negativeWide.replace(wideAt + 1, 4, QByteArray::fromHex("ffffffff"));
    // The reader refuses each case below whole, with no partial grid returned.
    const Case cases[] = {
        {"unknown type byte", unknownType},
        {"long string longer than the file", hugeLong},
        {"negative wide string", negativeWide},
        {"no signature", "TPF1" + good.mid(4)},
        {"cell outside the grid", Records{}.header(1, 1, "", "").cell(1, 0, false).bytes()},
        {"a foreign record",
         Records{}.header(1, 1, "", "").cell(0, 0, false).begin("TForm").end().bytes()},
        {"properties before a cell",
         Records{}.header(1, 1, "", "").begin("TGridSLIO").end().cell(0, 0, false).bytes()},
        {"not a whole grid", Records{}
                                 .begin("TGridPropIO")
                                 .i8("ColCount", 1)
                                 .i8("RowCount", 1)
                                 .flag("FullGrid", false)
                                 .end()
                                 .cell(0, 0, false)
                                 .bytes()},
        {"absurd grid", Records{}
                            .begin("TGridPropIO")
                            .i32("ColCount", 256)
                            .i32("RowCount", 65535)
                            .flag("FullGrid", true)
                            .end()
                            .bytes()},
        {"width that is not a number", Records{}.header(1, 1, "5x", "").cell(0, 0, false).bytes()},
        {"lists nested without end", Records{}
                                             .header(1, 1, "", "")
                                             .cell(0, 0, true)
                                             .begin("TGridSLIO")
                                             .name("Strings.Strings")
                                             .bytes() +
                                         QByteArray(5000, 0x01)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(readGridCellStream(c.bytes), GridStreamError) << c.name;
}

} // namespace

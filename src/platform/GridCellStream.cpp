/*
 * Writes a grid's size, column widths, row heights, cell texts and image indexes as a tagged
 * binary stream of object records, and reads such a stream back. Each record is a signature, a
 * class name, an empty object name, named properties each led by a one-byte type tag, and two zero
 * bytes. Writing emits one header record, then one record per cell row by row, with three extra
 * records after each cell that has an image. Reading parses each record into Value trees through
 * Reader, checks sizes against fixed limits and throws GridStreamError on anything malformed,
 * truncated or incomplete.
 */
#include "GridCellStream.h"

#include "Text.h"

#include <QBitArray>
#include <QtEndian>
#include <limits>
#include <optional>

namespace orvi {

namespace {

// Each value is led by one of these tags; value() skips the ones the grid does not use and fails
// on any code not listed.
enum ValueType : char {
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaNil = 0x0D,
    vaWString = 0x12,
    vaUTF8String = 0x14,
};

constexpr char kSignature[] = "TPF0";
// 256 * 65535 is almost 16.8 million cells, so kMaxCells is the limit that bounds the cell array
// before it is allocated.
constexpr int kMaxCols = 256;
constexpr int kMaxRows = 65535;
constexpr qint64 kMaxCells = 2'000'000;
// Lists inside lists: no grid writes more than one level; deeper is damage, not data.
constexpr int kMaxNesting = 8;

// --- writing ----------------------------------------------------------------------------------

void putShortString(QByteArray& out, const QByteArray& text) {
    // The length is a single byte: putString switches to the long form above 255 bytes, and the
    // other callers pass short literal names.
    out.append(char(text.size()));
    out.append(text);
}

void putI32(QByteArray& out, qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putInteger(QByteArray& out, qint32 v) {
    // The smallest form that holds the value: -5 takes a tag and one byte, 200 a tag and two,
    // 40000 a tag and four.
    if (v >= -128 && v <= 127) {
        out.append(char(vaInt8));
        out.append(char(v));
    } else if (v >= -32768 && v <= 32767) {
        char b[2];
        qToLittleEndian(qint16(v), b);
        out.append(char(vaInt16));
        out.append(b, 2);
    } else {
        out.append(char(vaInt32));
        putI32(out, v);
    }
}

void putString(QByteArray& out, const QString& s) {
    bool ascii = true;
    for (QChar c : s)
        ascii = ascii && c.unicode() < 0x80;
    // Pure ASCII goes out one byte per character, in the short form up to 255 bytes and with a
    // 4-byte length beyond.
    if (ascii) {
        const QByteArray bytes = s.toLatin1();
        if (bytes.size() <= 255) {
            out.append(char(vaString));
            putShortString(out, bytes);
        } else {
            out.append(char(vaLString));
            putI32(out, qint32(bytes.size()));
            out.append(bytes);
        }
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    // UTF-8 only when it is shorter than two bytes per UTF-16 unit: "aé" needs 3 bytes against 4
    // and goes as UTF-8, "é" needs 2 against 2 and goes as UTF-16.
    if (utf8.size() < 2 * s.size()) {
        out.append(char(vaUTF8String));
        putI32(out, qint32(utf8.size()));
        out.append(utf8);
        return;
    }
    out.append(char(vaWString));
    putI32(out, qint32(s.size()));
    for (QChar c : s) {
        char b[2];
        qToLittleEndian(c.unicode(), b);
        out.append(b, 2);
    }
}

void putBool(QByteArray& out, bool v) {
    out.append(char(v ? vaTrue : vaFalse));
}

// One object record: signature, class, empty name, properties (added by `fill`), the end of
// the properties and the end of the (always empty) list of children.
template <class Fill> void putRecord(QByteArray& out, const QByteArray& className, Fill fill) {
    out.append(kSignature, 4);
    putShortString(out, className);
    out.append('\0');
    fill([&out](const char* name) { putShortString(out, name); });
    out.append('\0');
    out.append('\0');
}

QString joined(const QList<int>& numbers) {
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(',');
}

// --- reading ----------------------------------------------------------------------------------

struct Value {
    // Extended, identifier, set and nil values are read past and kept as Other, so a property of
    // those kinds holds no content.
    enum class Kind { Integer, Text, Boolean, List, Other };
    Kind kind = Kind::Other;
    qint64 integer = 0;
    QString text;
    bool boolean = false;
    QList<Value> items;
};

struct Record {
    QByteArray className;
    QList<QPair<QByteArray, Value>> properties;

    // The first property of that name wins; nullptr when there is none.
    const Value* find(const char* name) const {
        for (const auto& [n, v] : properties) {
            if (n == name)
                return &v;
        }
        return nullptr;
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : b_(bytes) {}

    qsizetype remaining() const { return b_.size() - pos_; }

    Record record() {
        const qsizetype start = pos_;
        if (remaining() < 4 || b_.mid(pos_, 4) != kSignature)
            fail(QString("no object record at byte %1").arg(start));
        pos_ += 4;
        Record r;
        r.className = shortString();
        shortString(); // the object's name, always empty
        for (;;) {
            const QByteArray name = shortString();
            if (name.isEmpty())
                break;
            r.properties.append({name, value(0)});
        }
        // The byte after the properties ends the list of children, which must be empty.
        if (byte() != 0)
            fail(QString("the object at byte %1 has children").arg(start));
        return r;
    }

private:
    [[noreturn]] void fail(const QString& what) const { throw GridStreamError(what.toStdString()); }

    void need(qint64 n) const {
        // Every read checks the bytes left first, so a cut file throws instead of reading past the
        // end; a negative n fails too.
        if (n < 0 || n > remaining())
            fail(QString("the file ends at byte %1 where %2 more bytes are due")
                     .arg(b_.size())
                     .arg(n));
    }
    quint8 byte() {
        need(1);
        return quint8(b_[pos_++]);
    }
    QByteArray take(qint64 n) {
        need(n);
        const QByteArray part = b_.mid(pos_, n);
        pos_ += n;
        return part;
    }
    qint32 i32() {
        need(4);
        const qint32 v = qFromLittleEndian<qint32>(b_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    // A 4-byte count of units of `unit` bytes that must lie within the file.
    qint64 count(int unit) {
        const qsizetype at = pos_;
        const qint64 n = i32();
        // Multiplied in 64 bits, so a length near 2^31 of 2-byte units cannot wrap; a claimed
        // length of 1000 with 10 bytes left fails before anything is taken.
        if (n < 0 || n * unit > remaining())
            fail(QString("the length %1 at byte %2 runs past the end of the file").arg(n).arg(at));
        return n;
    }
    QByteArray shortString() { return take(byte()); }

    Value value(int depth) {
        const qsizetype at = pos_;
        const quint8 type = byte();
        Value v;
        switch (type) {
        case vaInt8:
            v.kind = Value::Kind::Integer;
            v.integer = qint8(byte());
            break;
        case vaInt16:
            need(2);
            v.kind = Value::Kind::Integer;
            v.integer = qFromLittleEndian<qint16>(b_.constData() + pos_);
            pos_ += 2;
            break;
        case vaInt32:
            v.kind = Value::Kind::Integer;
            v.integer = i32();
            break;
        case vaExtended:
            take(10);
            break;
        case vaString:
            v.kind = Value::Kind::Text;
            v.text = fromCp1252(shortString());
            break;
        case vaLString:
            v.kind = Value::Kind::Text;
            v.text = fromCp1252(take(count(1)));
            break;
        case vaWString: {
            const QByteArray units = take(count(2) * 2);
            v.kind = Value::Kind::Text;
            v.text.resize(units.size() / 2);
            for (qsizetype i = 0; i < v.text.size(); ++i)
                v.text[i] = QChar(qFromLittleEndian<quint16>(units.constData() + 2 * i));
            break;
        }
        case vaUTF8String:
            v.kind = Value::Kind::Text;
            v.text = QString::fromUtf8(take(count(1)));
            break;
        case vaIdent:
            shortString();
            break;
        case vaFalse:
        case vaTrue:
            v.kind = Value::Kind::Boolean;
            v.boolean = type == vaTrue;
            break;
        case vaSet:
            // A set is a run of short names ended by an empty one; the names are dropped.
            while (!shortString().isEmpty()) {
            }
            break;
        case vaNil:
            break;
        case vaList:
            // A property's value is depth 0, so lists may nest eight levels; the ninth, at depth
            // 8, fails.
            if (depth >= kMaxNesting)
                fail(QString("lists nested too deep at byte %1").arg(at));
            v.kind = Value::Kind::List;
            for (;;) {
                // A zero byte where a tag would be ends the list; need(1) makes a list without it
                // fail at the end of the file.
                need(1);
                if (b_[pos_] == 0) {
                    ++pos_;
                    break;
                }
                v.items.append(value(depth + 1));
            }
            break;
        default:
            fail(QString("unknown value type 0x%1 at byte %2")
                     .arg(type, 2, 16, QLatin1Char('0'))
                     .arg(at));
        }
        return v;
    }

    const QByteArray& b_;
    qsizetype pos_ = 0;
};

qint64 integerOf(const Record& r, const char* name, qint64 low, qint64 high) {
    const Value* v = r.find(name);
    // Missing, non-integer and out-of-range values all give the same error; the range includes
    // both ends.
    if (!v || v->kind != Value::Kind::Integer || v->integer < low || v->integer > high)
        throw GridStreamError(QString("%1 of %2 is missing or out of range")
                                  .arg(name, QString::fromLatin1(r.className))
                                  .toStdString());
    return v->integer;
}

QString textOf(const Record& r, const char* name) {
    const Value* v = r.find(name);
    // A missing text reads as empty; only a present value of another kind throws.
    if (v && v->kind != Value::Kind::Text)
        throw GridStreamError(QString("%1 of %2 is not a text")
                                  .arg(name, QString::fromLatin1(r.className))
                                  .toStdString());
    return v ? v->text : QString();
}

QList<int> numbersOf(const Record& r, const char* name) {
    QList<int> numbers;
    const QString text = textOf(r, name);
    if (text.isEmpty())
        return numbers;
    for (const QString& part : text.split(',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        // Each part must be a whole number of at least 0: "64, 80" gives 64 and 80, while "64,,80"
        // and "-1" throw.
        if (!ok || n < 0)
            throw GridStreamError(
                QString("%1 holds \"%2\", which is not a size").arg(name, part).toStdString());
        numbers.append(n);
    }
    return numbers;
}

} // namespace

// Every column starts 64 wide and every row 20 high; the cell count is multiplied in qsizetype.
GridCells::GridCells(int cols, int rows)
    : colCount(cols), rowCount(rows), colWidths(cols, 64), rowHeights(rows, 20),
      cells(qsizetype(cols) * rows) {}

QByteArray writeGridCellStream(const GridCells& grid, int id) {
    QByteArray out;
    putRecord(out, "TGridPropIO", [&](auto name) {
        name("ColCount");
        putInteger(out, grid.colCount);
        name("RowCount");
        putInteger(out, grid.rowCount);
        name("ColWidths");
        putString(out, joined(grid.colWidths));
        name("RowHeights");
        putString(out, joined(grid.rowHeights));
        name("FullGrid");
        putBool(out, true);
        name("ID");
        putInteger(out, id);
    });
    // Every cell gets a record, empty ones too with Cell left out, since the reader requires one
    // per cell.
    for (int row = 0; row < grid.rowCount; ++row) {
        for (int col = 0; col < grid.colCount; ++col) {
            const QString text = grid.cell(col, row);
            const auto image = grid.images.constFind({col, row});
            const bool hasImage = image != grid.images.constEnd();
            putRecord(out, "TGridCellIO", [&](auto name) {
                name("Col");
                putInteger(out, col);
                name("Row");
                putInteger(out, row);
                if (!text.isEmpty()) {
                    name("Cell");
                    putString(out, text);
                }
                name("HasProp");
                putBool(out, hasImage);
            });
            if (!hasImage)
                continue;
            // An image cell is followed by property, graphic and string-list records; the reader
            // takes the index only from the string list.
            putRecord(out, "TGridCellPropIO", [&](auto name) {
                name("HasGraphic");
                putBool(out, true);
            });
            putRecord(out, "TGridGraphicIO", [&](auto name) {
                name("CellGraphic.CellType");
                // The cell type is an identifier value, written by hand since no put function here
                // writes one.
                out.append(char(vaIdent));
                putShortString(out, "ctImageList");
                name("CellGraphic.CellIndex");
                putInteger(out, *image);
            });
            putRecord(out, "TGridSLIO", [&](auto name) {
                name("Strings.Strings");
                out.append(char(vaList));
                putString(out, QString::number(*image));
                out.append('\0');
            });
        }
    }
    return out;
}

GridCells readGridCellStream(const QByteArray& bytes) {
    Reader reader(bytes);
    // The first record must be the header, with FullGrid true, between 1 and 256 columns and up to
    // 65535 rows.
    const Record header = reader.record();
    if (header.className != "TGridPropIO")
        throw GridStreamError("the file does not begin with a grid header");
    const Value* full = header.find("FullGrid");
    if (!full || full->kind != Value::Kind::Boolean || !full->boolean)
        throw GridStreamError("the file does not hold a whole grid");
    const int cols = int(integerOf(header, "ColCount", 1, kMaxCols));
    const int rows = int(integerOf(header, "RowCount", 0, kMaxRows));
    // Checked in 64 bits before any allocation: 256 columns by 8000 rows is 2,048,000 cells and is
    // refused.
    if (qint64(cols) * rows > kMaxCells)
        throw GridStreamError("the grid is too large");
    GridCells grid(cols, rows);
    const QList<int> widths = numbersOf(header, "ColWidths");
    const QList<int> heights = numbersOf(header, "RowHeights");
    // Listed sizes beyond the grid are ignored and missing ones keep the defaults: widths 80,90
    // for three columns give 80, 90, 64.
    for (int i = 0; i < std::min<qsizetype>(cols, widths.size()); ++i)
        grid.colWidths[i] = widths[i];
    for (int i = 0; i < std::min<qsizetype>(rows, heights.size()); ++i)
        grid.rowHeights[i] = heights[i];

    std::optional<QPair<int, int>> current; // the cell the property records belong to
    // A whole grid has a record for every cell; a file cut at a record boundary lacks some.
    QBitArray seen(qsizetype(cols) * rows);
    // Stops when at most one byte is left, so one trailing byte is never read as a record.
    while (reader.remaining() > 1) {
        const Record r = reader.record();
        if (r.className == "TGridCellIO") {
            const int col = int(integerOf(r, "Col", 0, cols - 1));
            // With no rows the range is 0 to 0, so Row 0 passes and the more telling error below
            // is thrown.
            const int row = int(integerOf(r, "Row", 0, std::max(rows - 1, 0)));
            if (rows == 0)
                throw GridStreamError("a cell of a grid without rows");
            grid.setCell(col, row, textOf(r, "Cell"));
            // Bit row * cols + col: in a 3-column grid cell (2, 1) is bit 5; a repeated cell sets
            // its bit again, so it cannot stand in for a missing one.
            seen.setBit(qsizetype(row) * cols + col);
            current = QPair<int, int>(col, row);
        } else if (r.className == "TGridCellPropIO" || r.className == "TGridGraphicIO" ||
                   r.className == "TGridSLIO") {
            if (!current)
                throw GridStreamError("cell properties before any cell");
            if (r.className != "TGridSLIO")
                continue;
            const Value* list = r.find("Strings.Strings");
            // A list that is missing, empty or not led by a text is passed over without error.
            if (!list || list->kind != Value::Kind::List || list->items.isEmpty() ||
                list->items.first().kind != Value::Kind::Text)
                continue;
            bool ok = false;
            const int index = list->items.first().text.trimmed().toInt(&ok);
            if (ok && index >= 0)
                grid.images.insert(*current, index);
        } else {
            throw GridStreamError(QString("unknown record \"%1\"")
                                      .arg(QString::fromLatin1(r.className))
                                      .toStdString());
        }
    }
    if (seen.count(true) != seen.size())
        throw GridStreamError("the file ends before every cell of the grid was read");
    return grid;
}

} // namespace orvi

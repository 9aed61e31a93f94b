#include "IniFile.h"

#include "Text.h"

#include <QFile>
#include <QSaveFile>
#include <cstdint>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace orvi {

namespace {

// The file as lines, without their line ends. Files written on Windows end lines with CR LF;
// the ending found in the file is kept when it is written back.
struct IniText {
    QStringList lines;
    QString lineEnd = QStringLiteral("\r\n");
};

IniText load(const QString& path) {
    IniText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    const QString content = fromCp1252(file.readAll());
    if (!content.contains(QLatin1String("\r\n")) && content.contains(QLatin1Char('\n')))
        text.lineEnd = QStringLiteral("\n");
    text.lines = content.split(QLatin1Char('\n'));
    if (text.lines.constLast().isEmpty())
        text.lines.removeLast(); // the text after the final line end
    for (QString& line : text.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return text;
}

void save(const QString& path, const IniText& text) {
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString& line : text.lines)
        bytes += toCp1252(line + text.lineEnd);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw IniFileError("Unable to write to " + path.toStdString() + ": " +
                           file.errorString().toStdString());
}

std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (!t.startsWith(QLatin1Char('[')) || close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// A "key=value" line; blank lines, comments (";") and section headers are not.
std::optional<std::pair<QString, QString>> keyValue(const QString& line) {
    const QString t = line.trimmed();
    const qsizetype equals = t.indexOf(QLatin1Char('='));
    if (equals <= 0 || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    return std::pair{t.left(equals).trimmed(), t.mid(equals + 1).trimmed()};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of a section: its header and the lines up to the next header. Of several sections
// with one name the first counts, as on Windows.
struct Range {
    int header = -1;
    int end = -1;
    bool found() const { return header >= 0; }
};

Range findSection(const QStringList& lines, const QString& section, int from = 0) {
    Range range;
    for (int i = from; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name)
            continue;
        if (range.found()) {
            range.end = i;
            return range;
        }
        if (sameName(*name, section))
            range.header = i;
    }
    range.end = static_cast<int>(lines.size());
    return range;
}

int findKey(const QStringList& lines, const Range& range, const QString& key) {
    for (int i = range.header + 1; i < range.end; ++i) {
        const auto entry = keyValue(lines[i]);
        if (entry && sameName(entry->first, key))
            return i;
    }
    return -1;
}

std::optional<QString> lookUp(const QStringList& lines, const QString& section,
                              const QString& key) {
    const Range range = findSection(lines, section);
    if (!range.found())
        return std::nullopt;
    const int line = findKey(lines, range, key);
    if (line < 0)
        return std::nullopt;
    return keyValue(lines[line])->second;
}

// What tells one state of a file from another without reading it. A rewrite through a
// temporary file changes the inode, any other write the times.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               same(modified, o.modified) && same(changed, o.changed);
    }
};

FileStamp stampOf(const QString& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

// File times advance in coarse steps, so a write within the same step as the one just read
// could leave the stamp as it was: a file written that recently is read again every time.
bool settled(const FileStamp& stamp) {
    if (!stamp.exists)
        return true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr std::int64_t coarseStepNs = 100 * 1000000;
    const std::int64_t age = (std::int64_t(now.tv_sec) - stamp.modified.tv_sec) * 1000000000 +
                             (now.tv_nsec - stamp.modified.tv_nsec);
    return age > coarseStepNs;
}

void checkNames(const QString& section, const QString& key) {
    const auto hasBreak = [](const QString& s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    if (section.trimmed().isEmpty() || hasBreak(section) || section.contains(QLatin1Char(']')))
        throw std::invalid_argument("Unusable INI section name: " + section.toStdString());
    if (key.trimmed().isEmpty() || hasBreak(key) || key.contains(QLatin1Char('=')) ||
        key.trimmed().startsWith(QLatin1Char(';')) || key.trimmed().startsWith(QLatin1Char('[')))
        throw std::invalid_argument("Unusable INI key name: " + key.toStdString());
}

} // namespace

struct IniFile::Snapshot {
    FileStamp stamp;
    bool reusable = false;
    QStringList lines;
};

IniFile::IniFile(QString path) : path_(std::move(path)) {}

const IniFile::Snapshot& IniFile::current() const {
    const FileStamp stamp = stampOf(path_);
    if (!snapshot_ || !snapshot_->reusable || !(snapshot_->stamp == stamp)) {
        // Stamped before reading: a change while reading shows as a new stamp next time.
        auto fresh = std::make_shared<Snapshot>();
        fresh->stamp = stamp;
        fresh->reusable = settled(stamp);
        fresh->lines = load(path_).lines;
        snapshot_ = std::move(fresh);
    }
    return *snapshot_;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return lookUp(current().lines, section, key).value_or(def);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const auto text = lookUp(current().lines, section, key);
    if (!text)
        return def;
    bool ok = false;
    int value = 0;
    // Hexadecimal as "0x1F" or "$1F" is read too, as the Pascal run-time library does.
    if (text->startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text->mid(2).toInt(&ok, 16);
    else if (text->startsWith(QLatin1Char('$')))
        value = text->mid(1).toInt(&ok, 16);
    else
        value = text->toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
    const auto text = lookUp(current().lines, section, key);
    double value = def;
    if (!text || !parseLocaleFloat(*text, value))
        return def;
    return value;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    checkNames(section, key);
    QString flat = value;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));

    IniText text = load(path_);
    const Range range = findSection(text.lines, section);
    if (!range.found()) {
        text.lines << QLatin1Char('[') + section + QLatin1Char(']')
                   << key + QLatin1Char('=') + flat;
    } else if (const int line = findKey(text.lines, range, key); line >= 0) {
        // The key keeps the spelling it has in the file.
        text.lines[line] = keyValue(text.lines[line])->first + QLatin1Char('=') + flat;
    } else {
        // A new key goes after the section's last entry, before the blank lines that part it
        // from the next section.
        int at = range.end;
        while (at - 1 > range.header && text.lines[at - 1].trimmed().isEmpty())
            --at;
        text.lines.insert(at, key + QLatin1Char('=') + flat);
    }
    save(path_, text);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
    writeString(section, key, localeFloat(value));
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(current().lines, section).found();
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return lookUp(current().lines, section, key).has_value();
}

QStringList IniFile::readSections() const {
    QStringList names;
    for (const QString& line : current().lines) {
        const auto name = sectionName(line);
        if (name && !names.contains(*name, Qt::CaseInsensitive))
            names << *name;
    }
    return names;
}

QStringList IniFile::readSection(const QString& section) const {
    const QStringList& lines = current().lines;
    const Range range = findSection(lines, section);
    QStringList keys;
    for (int i = range.header + 1; range.found() && i < range.end; ++i)
        if (const auto entry = keyValue(lines[i]))
            keys << entry->first;
    return keys;
}

void IniFile::eraseSection(const QString& section) {
    IniText text = load(path_);
    bool erased = false;
    // Every section of that name goes, so that none of its keys is found afterwards.
    for (Range range = findSection(text.lines, section); range.found();
         range = findSection(text.lines, section, range.header)) {
        text.lines.remove(range.header, range.end - range.header);
        erased = true;
    }
    if (erased)
        save(path_, text);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    IniText text = load(path_);
    const Range range = findSection(text.lines, section);
    const int line = range.found() ? findKey(text.lines, range, key) : -1;
    if (line < 0)
        return;
    text.lines.removeAt(line);
    save(path_, text);
}

} // namespace orvi

#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace orvi {

// A write that could not be completed; the file on disk is still the one before the write.
class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file read and written key by key, as the programs' settings and method files are:
// every write reads the file, changes one key and writes it back, keeping all other keys,
// sections, comments and their order. Section and key names compare without regard to case.
// Text is Windows-1252; Booleans are 1 and 0; decimals use the user's locale. The file is
// created on the first write; reads of a missing file give the defaults, and so do values that
// do not convert. Each write replaces the file in one step (a temporary file renamed over it),
// so a failed write leaves the previous file whole and raises IniFileError.
// Section and key names holding a line break, a key holding "=" or a section holding "]" could
// not be read back and raise std::invalid_argument; line breaks inside a value become blanks.
// Reads go through the file as last read while it is unchanged on disk (same file, size and
// times), so reading many keys reads the file once; a change by anyone is seen at the next read.
class IniFile {
public:
    explicit IniFile(QString path);
    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    double readFloat(const QString& section, const QString& key, double def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeFloat(const QString& section, const QString& key, double value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSections() const;
    QStringList readSection(const QString& section) const; // key names
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    struct Snapshot;
    const Snapshot& current() const;

    QString path_;
    mutable std::shared_ptr<const Snapshot> snapshot_;
};

} // namespace orvi

#include "PortMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <vector>

namespace orvi {

namespace {

constexpr int kMaxComNumber = 256;

bool isSectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith('[') || !t.endsWith(']'))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// "COM12=/dev/x" -> 12 and "/dev/x"; 0 when the line is no COM entry. "COM012" is COM12.
int comEntry(const QString& line, QString* device) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return 0;
    const QString key = line.left(eq).trimmed();
    if (!key.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int number = key.mid(3).toInt(&ok);
    if (!ok || number < 1 || number > kMaxComNumber)
        return 0;
    *device = line.mid(eq + 1).trimmed();
    return number;
}

// The COM entries of every [Ports] section, in file order. Reading and merging both walk the
// file through this, so that they agree on which entry names a port.
struct PortLines {
    struct Entry {
        qsizetype line;
        int number;
        QString device;
    };
    std::vector<Entry> entries;
    qsizetype portsEnd = -1; // after the last line that is not blank of the last [Ports]
};

PortLines portLines(const QStringList& lines) {
    PortLines found;
    bool inPorts = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString section;
        if (isSectionHeader(lines[i], &section)) {
            inPorts = section.compare(QLatin1String("Ports"), Qt::CaseInsensitive) == 0;
            if (inPorts)
                found.portsEnd = i + 1;
            continue;
        }
        if (!inPorts)
            continue;
        QString device;
        if (const int number = comEntry(lines[i], &device))
            found.entries.push_back({i, number, device});
        if (!lines[i].trimmed().isEmpty())
            found.portsEnd = i + 1;
    }
    return found;
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString PortMap::filePath() {
    const QString explicitPath = qEnvironmentVariable("ORVI_COMPORTS");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + "/.config";
    return config + "/orvi/comports.ini";
}

QMap<int, QString> PortMap::parse(const QString& text) {
    QMap<int, QString> map;
    // A number listed twice (also as "COM01" and "COM1", or in two [Ports] sections) takes
    // its first entry, as the settings files take the first of a repeated key.
    for (const PortLines::Entry& entry : portLines(text.split('\n')).entries)
        if (!entry.device.isEmpty() && !map.contains(entry.number))
            map.insert(entry.number, entry.device);
    return map;
}

QMap<int, QString> PortMap::read(const QString& path) {
    return parse(readText(path));
}

QString PortMap::merged(const QString& text, const QMap<int, QString>& entries) {
    QStringList lines = text.isEmpty() ? QStringList() : text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const PortLines found = portLines(lines);
    QMap<int, QString> toWrite = entries;
    // The first entry of a number is the one read: it takes the new device, and any later entry
    // of the same number goes, so that no stale device is left behind it.
    std::vector<qsizetype> stale;
    QSet<int> replaced;
    for (const PortLines::Entry& entry : found.entries) {
        if (!entries.contains(entry.number))
            continue;
        if (replaced.contains(entry.number)) {
            stale.push_back(entry.line);
        } else {
            lines[entry.line] =
                QString("COM%1=%2").arg(entry.number).arg(toWrite.take(entry.number));
            replaced.insert(entry.number);
        }
    }
    qsizetype portsEnd = found.portsEnd;
    for (auto line = stale.rbegin(); line != stale.rend(); ++line) {
        lines.removeAt(*line);
        if (*line < portsEnd)
            --portsEnd;
    }
    if (portsEnd < 0 && !toWrite.isEmpty()) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append("[Ports]");
        portsEnd = lines.size();
    }
    for (auto it = toWrite.cbegin(); it != toWrite.cend(); ++it)
        lines.insert(portsEnd++, QString("COM%1=%2").arg(it.key()).arg(it.value()));
    return lines.join('\n') + '\n';
}

bool PortMap::write(const QString& path, const QMap<int, QString>& entries) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(merged(readText(path), entries).toUtf8());
    return file.commit();
}

} // namespace orvi

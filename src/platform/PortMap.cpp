#include "PortMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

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

// "COM12=/dev/x" -> 12 and "/dev/x"; 0 when the line is no COM entry.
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
    bool inPorts = false;
    for (const QString& line : text.split('\n')) {
        QString section;
        if (isSectionHeader(line, &section)) {
            inPorts = section.compare(QLatin1String("Ports"), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString device;
        const int number = inPorts ? comEntry(line, &device) : 0;
        if (number > 0 && !device.isEmpty())
            map.insert(number, device);
    }
    return map;
}

QMap<int, QString> PortMap::read(const QString& path) {
    return parse(readText(path));
}

QString PortMap::merged(const QString& text, const QMap<int, QString>& entries) {
    QStringList lines = text.isEmpty() ? QStringList() : text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QMap<int, QString> toWrite = entries;
    bool inPorts = false;
    qsizetype portsEnd = -1; // where new entries go: after the last line of [Ports]
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString section;
        if (isSectionHeader(lines[i], &section)) {
            inPorts = section.compare(QLatin1String("Ports"), Qt::CaseInsensitive) == 0;
            if (inPorts)
                portsEnd = i + 1;
            continue;
        }
        if (!inPorts)
            continue;
        QString device;
        const int number = comEntry(lines[i], &device);
        if (number > 0 && toWrite.contains(number)) {
            lines[i] = QString("COM%1=%2").arg(number).arg(toWrite.take(number));
        }
        if (!lines[i].trimmed().isEmpty())
            portsEnd = i + 1;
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

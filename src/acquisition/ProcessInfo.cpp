/*
 * Supplies the About box's name, version and memory texts; the memory figure is read from Linux's
 * /proc/self/statm.
 */
#include "ProcessInfo.h"

#include <QFile>
#include <QStringList>
#include <unistd.h>

namespace orvi {

QString productName() {
    return QStringLiteral("ORVI");
}

QString productVersion() {
    QStringList parts = QString(ORVI_VERSION).split('.');
    while (parts.size() < 4)
        parts << "0";
    return parts.mid(0, 4).join('.');
}

std::int64_t residentKiB() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // Fields in pages: total size, then resident.
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    // The resident pages times the page size in bytes, divided by 1024: 300 pages of 4096 bytes
    // give 1200 KiB.
    return fields[1].toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

QString memoryUsedText(std::int64_t kib) {
    QString digits = QString::number(kib);
    // Commas go in from the right every three digits: "1234567" gets one at index 4, then one at
    // index 1, which gives "1,234,567".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    return "Memory used: " + digits + " K";
}

} // namespace orvi

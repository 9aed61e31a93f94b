#pragma once

#include <QMap>
#include <QString>

namespace orvi {

// The port map file: which device each COM number names.
//   [Ports]
//   COM1=/dev/ttyUSB0
//   COM5=/dev/pts/3
// Section and key names compare without regard to case; other sections and lines are kept when
// the file is rewritten. Every [Ports] section counts; of several entries for one number
// ("COM1" twice, "COM01" and "COM1", or one in each of two [Ports] sections) the first names the
// device, and a rewrite puts the new device there and drops the others.
class PortMap {
public:
    // The map file in use: ORVI_COMPORTS, else $XDG_CONFIG_HOME/orvi/comports.ini (the
    // configuration home defaulting to ~/.config).
    static QString filePath();

    // COM number -> device, from the text of a map file. Malformed lines are skipped.
    static QMap<int, QString> parse(const QString& text);
    static QMap<int, QString> read(const QString& path);

    // The text with the given entries set in [Ports], everything else kept but later entries of
    // the numbers set, so that parse() gives exactly the given devices for them.
    static QString merged(const QString& text, const QMap<int, QString>& entries);
    // Rewrites the file with the entries merged in; false when it cannot be written.
    static bool write(const QString& path, const QMap<int, QString>& entries);
};

} // namespace orvi

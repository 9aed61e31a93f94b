// INI files read key by key: every section and key the file names, read as each kind of value,
// then one key written into it.
#include "FuzzInput.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = orvi::fuzz::writeFile(QStringLiteral("settings.ini"),
                                               QByteArrayView(data, qsizetype(size)));
    orvi::IniFile ini(path);
    for (const QString& section : ini.readSections()) {
        for (const QString& key : ini.readSection(section)) {
            ini.readString(section, key, QString());
            ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0.0);
            ini.readBool(section, key, false);
        }
    }
    ini.writeString(QStringLiteral("Setup"), QStringLiteral("Key"), QStringLiteral("value"));
    if (ini.readString(QStringLiteral("Setup"), QStringLiteral("Key"), QString()) !=
        QLatin1String("value"))
        __builtin_trap(); // a written key must read back
    return 0;
}

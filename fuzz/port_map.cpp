// Port map files: read, and merged with the entry a launcher writes, which must then be the
// one read back.
#include "FuzzInput.h"
#include "PortMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(QByteArrayView(data, qsizetype(size)));
    orvi::PortMap::parse(text);
    const QString device = QStringLiteral("/dev/pts/99");
    const QMap<int, QString> merged =
        orvi::PortMap::parse(orvi::PortMap::merged(text, {{1, device}}));
    if (merged.value(1) != device)
        __builtin_trap(); // the programs would open another device than the launcher made
    return 0;
}

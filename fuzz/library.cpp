// The library indexes "Method.lib" and "Graph.lib" and the lines the library dialogs list.
#include "Library.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        orvi::fuzz::writeFile(QStringLiteral("Graph.lib"), QByteArrayView(data, qsizetype(size)));
    const auto entries = orvi::readLibraryEntries(path);
    if (!entries)
        return 0;
    for (int type : {0, 1})
        for (const QString& line : orvi::libraryLines(*entries, type)) {
            orvi::libraryLineName(line);
            orvi::libraryLinePath(line);
        }
    return 0;
}

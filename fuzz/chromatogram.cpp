// Chromatogram files (".sgf") as both programs read them: by their tag and in the current
// layout whatever the tag.
#include "ChromatogramFile.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        orvi::fuzz::writeFile(QStringLiteral("run.sgf"), QByteArrayView(data, qsizetype(size)));
    for (const auto& read :
         {orvi::loadChromatogram(path), orvi::readChromatogramCurrentLayout(path)})
        if (read.ok())
            orvi::chromatogramExtent(read.data.points);
    return 0;
}

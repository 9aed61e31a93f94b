// The detector's continuous output of readings and replies, byte by byte.
#include "DetectorProtocol.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvi::detector::StreamParser parser;
    for (std::size_t i = 0; i < size; ++i) {
        const auto item = parser.feed(char(data[i]));
        if (item && item->kind == orvi::detector::StreamItem::Kind::Reading)
            orvi::detector::readingSignal(item->value);
        else if (item)
            orvi::detector::parseHex(item->reply.mid(1));
    }
    return 0;
}

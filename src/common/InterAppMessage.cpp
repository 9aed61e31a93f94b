/*
 * Reads and writes the message record's two name fields through the short-string helpers with
 * capacity 150, and turns the whole packed record into raw bytes and back for sending.
 */
#include "InterAppMessage.h"

#include "Text.h"

#include <algorithm>
#include <cstring>

namespace orvi {

void TInterAppMessage::setRunFileName(const QString& name) {
    writeShortString(RunFileName, kNameCapacity, name);
}

QString TInterAppMessage::runFileName() const {
    return readShortString(RunFileName, kNameCapacity);
}

void TInterAppMessage::setMethodName(const QString& name) {
    writeShortString(MethodName, kNameCapacity, name);
}

QString TInterAppMessage::methodName() const {
    return readShortString(MethodName, kNameCapacity);
}

QByteArray TInterAppMessage::toBytes() const {
    // All 306 bytes are sent as they lie in memory; every field is a single byte or a char array.
    return QByteArray(reinterpret_cast<const char*>(this), sizeof(TInterAppMessage));
}

TInterAppMessage TInterAppMessage::fromBytes(const QByteArray& bytes) {
    TInterAppMessage message;
    // At most 306 bytes are copied, so any extra bytes are ignored.
    std::memcpy(&message, bytes.constData(),
                std::min<std::size_t>(std::size_t(bytes.size()), sizeof(TInterAppMessage)));
    return message;
}

} // namespace orvi

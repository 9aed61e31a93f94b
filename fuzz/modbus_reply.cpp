// Replies of the furnace's temperature controller as the serial line delivers them: the first
// byte is the controller's address, the rest arrives in pieces (each preceded by its length,
// see Parts), each piece judged as one arrival would be.
#include "FuzzInput.h"
#include "ModbusRtu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const int address = data[0];
    orvi::fuzz::Parts parts(data + 1, size - 1);
    orvi::modbus::ReplyReader reader;
    for (QByteArrayView piece = parts.next(); !piece.isEmpty(); piece = parts.next()) {
        if (reader.add(piece.toByteArray(), address) == orvi::modbus::ReplyReader::Outcome::Valid &&
            (reader.value() < 0 || reader.value() > 0xFFFF))
            __builtin_trap(); // a register holds 16 bits
        if (reader.buffer().size() > 6)
            __builtin_trap(); // garbage is dropped, not hoarded
    }
    return 0;
}

/*
 * Turns the detector's numeric identification reply into an outcome: a usable instrument type with
 * status 1 for replies 1, 3 and 4, or an error text with the default status 3 otherwise.
 */
#include "Identification.h"

namespace orvi {

IdentificationOutcome IdentificationOutcome::of(int reply) {
    IdentificationOutcome o;
    switch (reply) {
    case 1:
    case 4:
        o.usable = true;
        o.type = ADovrel_HPLC;
        o.statusCode = 1;
        break;
    case 3:
        o.usable = true;
        o.type = ATamsolan_HPLC;
        o.statusCode = 1;
        break;
    // Reply 2 keeps the defaults, not usable and status 3, and only adds its own message.
    case 2:
        o.error = QStringLiteral("Instrument cannot be used in this application");
        break;
    default:
        o.error = QStringLiteral("Reply from instrument is not valid. Check instrument");
        break;
    }
    return o;
}

} // namespace orvi

/*
 * Accepts backspace, plus digits that keep the typed value between 1 and 64: no leading zero, any
 * second digit after 1 to 5, only 0 to 4 after 6, nothing after 7 to 9.
 */
#include "FilterFactorKeys.h"

namespace orvi {

bool filterFactorKeyAccepted(int currentValue, QChar key) {
    if (key == QChar(8))
        return true;
    if (!key.isDigit() || key.unicode() > '9')
        return false;
    const int digit = key.unicode() - '0';
    if (currentValue >= 10)
        return false; // two digits already
    if (currentValue == 6)
        return digit < 5;
    if (currentValue >= 7)
        return false;
    return !(currentValue == 0 && digit == 0);
}

} // namespace orvi

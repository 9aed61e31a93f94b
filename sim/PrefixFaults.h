#pragma once

#include <QByteArray>
#include <QHash>

namespace orvi {

// Faults injected into a simulator: prefix -> how many more commands beginning with it are hit.
// Uses up one of the first prefix the command begins with; false when none is due.
inline bool takePrefixFault(QHash<QByteArray, int>& faults, const QByteArray& command) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it.value() > 0 && command.startsWith(it.key())) {
            --it.value();
            return true;
        }
    }
    return false;
}

} // namespace orvi

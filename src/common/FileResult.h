#pragma once

#include <QString>

namespace orvi {

// Outcome of a file operation: empty error on success, otherwise a text for the user that
// names the file.
struct FileResult {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

} // namespace orvi

#pragma once

#include "Dialogs.h"

#include <memory>

namespace orvi {

// Makes `dialogs` the suite's dialog service for the lifetime of this object, then restores
// the service that was in place before. The caller keeps ownership of `dialogs`.
class DialogsInstallation {
public:
    explicit DialogsInstallation(Dialogs& dialogs);
    ~DialogsInstallation();
    DialogsInstallation(const DialogsInstallation&) = delete;
    DialogsInstallation& operator=(const DialogsInstallation&) = delete;

private:
    std::unique_ptr<Dialogs> previous_;
};

} // namespace orvi

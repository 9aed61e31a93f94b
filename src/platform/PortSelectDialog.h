#pragma once

#include <QDialog>
#include <optional>

class QListWidget;

namespace orvi {

// Asked when a port is to be opened whose number was never configured: lists the ports that
// exist (through the port map) and hands back the one chosen.
class PortSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortSelectDialog(QWidget* parent = nullptr);

    QListWidget* lbxPorts = nullptr;

    // The chosen COM number; none when cancelled or when no port was chosen.
    std::optional<int> chosenPort() const;
    // Shows the dialog modally.
    static std::optional<int> choose(QWidget* parent = nullptr);
};

} // namespace orvi

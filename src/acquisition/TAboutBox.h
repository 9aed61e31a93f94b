#pragma once

#include <QDialog>

class QLabel;

// Product name, version and the memory the process holds.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* lblMemory = nullptr;
};

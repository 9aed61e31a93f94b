#include "Application.h"
#include "ProcessingTabs.h"
#include "TMain.h"

int main(int argc, char** argv) {
    orvi::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("ORVI Calc"));
    TMain mainWindow(QCoreApplication::applicationDirPath() + '/');
    InstallProcessingTabs(mainWindow);
    if (!mainWindow.RunStartupDialog())
        return 0;
    mainWindow.showMaximized();
    return app.exec();
}

#include "Application.h"
#include "TMainForm.h"

int main(int argc, char** argv) {
    orvi::Application app(argc, argv);
    app.setApplicationName("ORVI");
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}

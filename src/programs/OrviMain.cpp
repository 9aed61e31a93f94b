#include "Application.h"
#include "TMainForm.h"

int main(int argc, char** argv) {
    orvi::Application app(argc, argv);
#ifdef ORVI_PYROLYSIS
    app.setApplicationName("PyroORVI");
#else
    app.setApplicationName("ORVI");
#endif
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}

#include "Application.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    orvi::Application app(argc, argv);
    app.setApplicationName("AutoORVI");
    TForm1 form;
    form.show();
    return app.exec();
}

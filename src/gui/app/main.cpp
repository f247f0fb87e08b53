#include "gui/app/CTandrelApp.h"

int main(int argc, char** argv) {
    CTandrelApp app(argc, argv);
    return app.InitInstance();
}

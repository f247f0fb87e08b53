#pragma once

#include <QApplication>

// The application object: sets up fonts, style and the settings' location, then runs the main
// window modally; the program ends when the window closes.
class CTandrelApp : public QApplication {
    Q_OBJECT
  public:
    CTandrelApp(int& argc, char** argv);

    // Settings live under organisation "MorviaTandrel" and the executable's base name; the
    // dialog font is the application font. Tests call this for their own QApplication.
    static void configure();

    int InitInstance();
};

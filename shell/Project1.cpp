// Program start: one window, one analysis; a successful run closes the window
// and with it the program.

#include <QApplication>

#include "shell/Unit1.h"
#include "textio/umwandlung.h"

#include <csignal>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvelin"));
    ReadDecimalSeparator();
    // A file-size limit must end the run with its I/O message, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}

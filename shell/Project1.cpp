// Program start: one window, one analysis; a successful run closes the window
// and with it the program.

#include <QApplication>

#include "shell/Unit1.h"
#include "textio/umwandlung.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvelin"));
    ReadDecimalSeparator();

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}

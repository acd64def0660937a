#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QTextCodec>

int main(int argc, char **argv)
{
    g_directory = absoluteProgramDirectory(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());

    QApplication app(argc, argv);
    // Every text stream of the program reads and writes the contest files in UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    MainWindow window;
    window.show();
    return app.exec();
}

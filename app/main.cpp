#include <QApplication>

#include "app/programsetup.h"
#include "common/services.h"
#include "mainwindow/widget.h"

int main(int argc, char *argv[])
{
    programsetup::beforeApplication();
    QApplication app(argc, argv);
    programsetup::afterApplication();
    // A services file named in DASHBOARD_SERVICES replaces the one beside the program (demos, tests).
    Services::load(qEnvironmentVariable("DASHBOARD_SERVICES"));
    int code = 0;
    {
        Widget window;
        window.show();
        code = app.exec();
    }
    return code;
}

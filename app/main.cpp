#include <QApplication>

#include "app/metatypes.h"
#include "common/request.h"
#include "common/services.h"
#include "mainwindow/views/appfont.h"
#include "mainwindow/widget.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    registerMetaTypes();
    // Before any thread or request: the allocator's settings and the network stack's read limit.
    startRequestLayer();
    QApplication app(argc, argv);
    appfont::useNarrowCjkFont();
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

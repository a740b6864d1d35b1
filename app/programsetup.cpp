/*
 * Two halves of start-up, run on either side of constructing the application object.
 */
#include "programsetup.h"

#include <QCoreApplication>

#include "app/metatypes.h"
#include "common/request.h"
#include "mainwindow/views/appfont.h"

namespace programsetup {

void beforeApplication()
{
    // Qt reads this while constructing the application, so setting it later has no effect.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    registerMetaTypes();
    startRequestLayer();
}

void afterApplication()
{
    appfont::useNarrowCjkFont();
}

}

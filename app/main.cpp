#include <QApplication>
#include <QFontDatabase>

#include "app/metatypes.h"
#include "common/services.h"
#include "mainwindow/widget.h"

namespace {
// The tables' widths are made for the narrow CJK interface fonts of the trading desktops. A Linux desktop's default
// sans (often DejaVu Sans) sets digits and Latin letters much wider, which cuts codes and times in their columns:
// a CJK sans of the system is used where one is installed.
void useNarrowCjkFont(QApplication &app)
{
    const QStringList installed = QFontDatabase().families();
    for (const char *family : {"Microsoft YaHei UI", "Microsoft YaHei", "Noto Sans CJK SC", "Source Han Sans SC",
                               "WenQuanYi Micro Hei"}) {
        if (installed.contains(QLatin1String(family))) {
            QFont font = app.font();
            font.setFamily(QLatin1String(family));
            app.setFont(font);
            return;
        }
    }
}
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    registerMetaTypes();
    QApplication app(argc, argv);
    useNarrowCjkFont(app);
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

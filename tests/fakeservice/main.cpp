// Starts the fake service by hand: fakeservice <routes.json> [port] [idle seconds]
// An idle time of 0 serves until the process is ended (the demo ends it with the dashboard).
// Point the program at it with a services file whose hosts are http://127.0.0.1:<port>.
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "fakeservice.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: fakeservice <routes.json> [port] [idle seconds]\n";
        return 2;
    }
    FakeService service;
    const int idle = args.value(3, QStringLiteral("600")).toInt();
    // The service's own idle close would stop a demo left open; 0 keeps it listening.
    service.setIdleTimeout(idle * 1000);
    if (!service.loadRoutes(args[1]) || !service.start(quint16(args.value(2, QStringLiteral("0")).toUInt()))) {
        QTextStream(stderr) << "cannot start\n";
        return 1;
    }
    QTextStream(stdout) << service.baseUrl() << Qt::endl;
    // Stops by itself once the idle time has passed without a request.
    QTimer poll;
    int lastCount = 0;
    int quietMs = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int count = service.requests().size();
        quietMs = count == lastCount ? quietMs + 1000 : 0;
        lastCount = count;
        if (idle > 0 && quietMs >= idle * 1000)
            app.quit();
    });
    poll.start(1000);
    return app.exec();
}

#include "linuxurlopener.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
constexpr int START_MS = 5000;
}

bool LinuxUrlOpener::open(const QUrl &url)
{
    // A desktop without the handler: told at once, without starting a copy of this process to learn it.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    auto *process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The opener may stay as long as the browser it starts; it is released when it ends.
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, url](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             reportOpenFailure(url);
                         process->deleteLater();
                     });
    process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    if (process->waitForStarted(START_MS))
        return true;
    delete process;
    return false;
}

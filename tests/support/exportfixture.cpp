/*
 * Gives each export test its own surroundings and puts the process back afterwards.
 * startExportFixture must succeed first, since enterFolders points the hosts at the service it
 * started. Between enterFolders and leaveFolders the current directory, the settings path and the
 * log belong to the test, and openExportWindow needs the export folder made there.
 */
#include "exportfixture.h"

#include <QDateEdit>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "common/failurenotifier.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/hotkey.h"
#include "support/testsupport.h"

namespace testsupport {

ExportFixture::ExportFixture() = default;

ExportFixture::~ExportFixture()
{
    // Does nothing after leaveFolders, which nulls the pointer; it frees the log of a test that
    // never got that far.
    delete log;
}

bool ExportFixture::startExportFixture()
{
    if (!service.start())
        return false;
    FailureNotifier::setPresenter([](const QString &, int) {});
    Platform::setHotKey(&hotKey);
    return true;
}

bool ExportFixture::enterFolders()
{
    previousFolder = QDir::currentPath();
    folder.reset(new QTemporaryDir);
    exportDir.reset(new QTemporaryDir);
    if (!folder->isValid() || !exportDir->isValid() || !QDir::setCurrent(folder->path()))
        return false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
    useFakeHosts(service);
    service.clearRoutes();
    log = new LogCapture;
    return true;
}

void ExportFixture::leaveFolders()
{
    closeTimedMessages();
    const QStringList warnings = log ? log->connectWarnings() : QStringList();
    delete log;
    log = nullptr;
    QDir::setCurrent(previousFolder);
    exportDir.reset();
    folder.reset();
    // Checked last because a failing QVERIFY2 returns at once, which would skip the cleanup above.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

std::unique_ptr<Widget> ExportFixture::openExportWindow(const QString &day) const
{
    std::unique_ptr<Widget> w(new Widget);
    w->show();
    closeTimedMessages();
    w->exportFolder = exportDir->path();
    {
        // Keeps the window from reacting to these edits. The range goes first because the date
        // edit holds its date within it.
        const QSignalBlocker blocker(w->ui->dateEdit);
        w->ui->dateEdit->setDateRange(QDate(2023, 1, 1), QDate(2024, 12, 31));
        w->ui->dateEdit->setDate(QDate::fromString(day, Qt::ISODate));
    }
    return w;
}

QString ExportFixture::out(const QString &name) const
{
    return exportDir->filePath(name);
}

}

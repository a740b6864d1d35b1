#pragma once

#include <memory>

#include <QString>

#include "fakeservice.h"
#include "platform/fake/fakehotkey.h"

class QTemporaryDir;
class Widget;

namespace testsupport {

class LogCapture;

// What an export test stands on: the fake service with every host pointed at it, the recording hot key, and for
// each test a working folder and an export folder of its own and a log that catches failed connections.
class ExportFixture
{
public:
    ExportFixture();
    ~ExportFixture();

protected:
    // Once per test case: starts the service, keeps notices off screen and puts in the fake hot key.
    bool startExportFixture();
    // Before each test: fresh folders (settings under the working one), hosts on the service, no routes.
    bool enterFolders();
    // After each test: closes notices, checks the log for failed connections and leaves the folders.
    void leaveFolders();
    // A shown window exporting into the export folder, on the day given (yyyy-MM-dd).
    std::unique_ptr<Widget> openExportWindow(const QString &day) const;
    QString out(const QString &name) const;

    FakeService service;
    FakeHotKey hotKey;
    LogCapture *log = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QTemporaryDir> exportDir;

private:
    QString previousFolder;
};

}

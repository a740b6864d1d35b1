// The first window mapped at start is the main window: no page, dialog or other top-level widget is shown before it.
#include <QTemporaryDir>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakehotkey.h"
#include "support/testsupport.h"

namespace {
// Every top-level widget shown, in order, with its name and size.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    QList<QPointer<QWidget>> windows;
    QStringList described;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()) {
                windows.append(widget);
                described.append(QStringLiteral("%1 %2 %3x%4")
                                     .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                                     .arg(widget->width())
                                     .arg(widget->height()));
            }
        }
        return false;
    }
};
}

class TestOneWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstWindowShownIsTheMainWindow();

private:
    FakeService service;
    FakeHotKey hotKey;
};

void TestOneWindow::initTestCase()
{
    QVERIFY(service.start());
    FailureNotifier::setPresenter([](const QString &, int) {});
    Platform::setHotKey(&hotKey);
}

void TestOneWindow::firstWindowShownIsTheMainWindow()
{
    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));
    testsupport::useFakeHosts(service);
    service.routeFile("/update.json", {}, "startup/update_same.json");
    ShownWindows shown;
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(!shown.windows.isEmpty(), "no window shown");
    QVERIFY2(shown.windows.first() == &window, qPrintable(shown.described.join(QStringLiteral(", "))));
    // Nor later: each page shows inside the window.
    QCOMPARE(shown.windows.size(), 1);
}

QTEST_MAIN(TestOneWindow)
#include "tst_onewindow.moc"

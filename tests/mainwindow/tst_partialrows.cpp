#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/views/partialpages.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// Partial rows are known from the run that brought them: every page of the page table, run against the demo with
// the last request of its own failed, that shows less than its good run is marked, in view and in every export.
class TestPartialRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageShowingAFailedRunsRowsIsMarked_data();
    void everyPageShowingAFailedRunsRowsIsMarked();
    void thePlateMenuExportAndTheMarkFollowTheRankingsRun();
    void aBlockExportWithoutRowsWritesNothing();
    void aHotListThatFailedMakesThePagePartial();

private:
    bool run(const QString &radio, int page);
    bool runFresh(const QString &radio, int page, const QString &path, const QMap<QString, QString> &failing);
    const QLabel *markOf(int page) const;
    QMap<QString, QStringList> shownRows(int page) const;
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    FakeUrlOpener opener;
    std::unique_ptr<Widget> window;
    int failures = 0;
    // What the header asks on every page's run: not a page's own request.
    QSet<QByteArray> headerTargets;
};

void TestPartialRows::initTestCase()
{
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(testsupport::copyDemoFiles());
    // The demo answers start-up too, so the window knows its trading days.
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(service.start());
    testsupport::useDemoHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) {
        ++failures;
        FailureNotifier::resetThrottle();
    });
    setUrlOpener(&opener);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    window.reset(new Widget);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(testsupport::settleRuns(service));
    service.clearRequests();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "updateHeaderDatas"));
    QVERIFY(testsupport::settleRuns(service));
    for (const RecordedRequest &r : service.requests())
        headerTargets.insert(r.target);
    QVERIFY(!headerTargets.isEmpty());
}

void TestPartialRows::cleanupTestCase()
{
    window.reset();
    setUrlOpener(nullptr);
    FailureNotifier::setPresenter({});
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestPartialRows::everyPageShowingAFailedRunsRowsIsMarked_data()
{
    // The scans tell their reach themselves (tst_pages-scans).
    testsupport::addWalkedPageRows();
}

QMap<QString, QStringList> TestPartialRows::shownRows(int page) const
{
    QMap<QString, QStringList> shown;
    for (const QTableWidget *table : window->pageStack->widget(page)->findChildren<QTableWidget *>()) {
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
            rows << cells.join(QLatin1Char('|'));
        }
        if (!rows.isEmpty())
            shown.insert(table->objectName(), rows);
    }
    return shown;
}

// A page's run as its button starts it, the click its rows need included; true once every run has ended.
bool TestPartialRows::run(const QString &radio, int page)
{
    if (!testsupport::visitPage(window.get(), service, radio.toLatin1().constData()))
        return false;
    // The live ranking's button only shows its page; a plate's auction stocks are asked by a click on the plate.
    if (page == 13) {
        window->findChild<QPushButton *>(QStringLiteral("sslhGenerateButton"))->click();
    } else if (page == 32 && window->bkjjydTable->rowCount() > 0) {
        window->bkjjydTable->selectRow(0);
        QMetaObject::invokeMethod(window.get(), "bkjjydClickedChange");
    } else {
        return true;
    }
    return testsupport::startsAnswered(window.get()) && testsupport::settleRuns(service);
}

void TestPartialRows::everyPageShowingAFailedRunsRowsIsMarked()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    }
    service.clearRoutes();
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(testsupport::settleRuns(service));
    window->forgetShownRuns();
    service.clearRequests();
    QVERIFY(run(radio, page));
    QList<RecordedRequest> asked;
    for (const RecordedRequest &r : service.requests())
        if (!headerTargets.contains(r.target))
            asked << r;
    const QMap<QString, QStringList> good = shownRows(page);
    if (asked.size() < 2 || good.isEmpty())
        QSKIP("one request, or no rows, per run: a failed run has no rows of its own to show");

    // The page's last request fails; as a first run, it shows what arrived.
    const RecordedRequest &last = asked.last();
    QMap<QString, QString> keys;
    // As sent: the service compares the query's pairs undecoded.
    for (const QByteArray &pair : last.query.split('&')) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            keys.insert(QString::fromUtf8(pair.left(eq)), QString::fromUtf8(pair.mid(eq + 1)));
    }
    if (!last.body.isEmpty())
        keys.insert(QStringLiteral("$body"), QString::fromUtf8(last.body));
    service.clearRoutes();
    service.route(QString::fromUtf8(last.path), keys, "down", 500);
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    // Rows unlike the good run's came from the failed run: a source that failed and sent nothing keeps its table.
    window->forgetShownRuns();
    const int before = failures;
    const testsupport::ShownMessages messages;
    service.clearRequests();
    QVERIFY(run(radio, page));
    const QList<RecordedRequest> again = service.requests();
    if (std::none_of(again.begin(), again.end(), [&last](const RecordedRequest &r) { return r.target == last.target; }))
        QSKIP("the page asks that request once, as it starts");
    QTRY_VERIFY2_WITH_TIMEOUT(failures > before, last.target.constData(), 20000);
    const QMap<QString, QStringList> shown = shownRows(page);
    const bool less = !shown.isEmpty() && shown != good;
    qInfo("page %d: %d requests, %s failed, %s", page, int(asked.size()), last.target.constData(),
          less ? "shows less" : shown.isEmpty() ? "shows nothing" : "shows all");
    QVERIFY2(!less || partialpages::shows(*window, page), qPrintable(QString::fromLatin1(last.target)));
    if (!partialpages::shows(*window, page))
        return;
    // In view on the page, after the run's notice the 3-s message too.
    const QLabel *mark = window->pageStack->widget(page)->findChild<QLabel *>(QStringLiteral("partialMark"));
    QVERIFY(mark);
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QString::fromUtf8(partialpages::MARK));
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QString::fromUtf8(partialpages::SHOWN_PARTIAL)), 10000);
    // Every file of the page's rows says it is partial.
    QTemporaryDir out;
    window->exportFolder = out.path();
    window->ui->pushButton_excel->click();
    window->ui->pushButton_name->click();
    window->ui->pushButton_zxg->click();
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    window->exportFolder.clear();
    for (const QString &name : written)
        QVERIFY2(QFileInfo(name).completeBaseName().endsWith(QStringLiteral("_不完整")), qPrintable(name));
    if (!written.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!messages.texts().filter(QStringLiteral("部分数据获取失败,导出不完整:")).isEmpty(), 10000);
    QVERIFY(!messages.texts().contains(QStringLiteral("导出成功!")));
}

// A first run of the page, with the demo answering all but the failing request (none when its keys are empty).
bool TestPartialRows::runFresh(const QString &radio, int page, const QString &path, const QMap<QString, QString> &failing)
{
    service.clearRoutes();
    if (!path.isEmpty())
        service.route(path, failing, "down", 500);
    if (!service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")))
        return false;
    if (!testsupport::settleRuns(service))
        return false;
    window->forgetShownRuns();
    return run(radio, page);
}

const QLabel *TestPartialRows::markOf(int page) const
{
    return window->pageStack->widget(page)->findChild<QLabel *>(QStringLiteral("partialMark"));
}

void TestPartialRows::thePlateMenuExportAndTheMarkFollowTheRankingsRun()
{
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 16));
    }
    // From another page, as a trader comes to the ranking.
    QVERIFY(run(QStringLiteral("radioButton_zb"), 9));
    // The ranking's second page fails: the plates of the first are shown.
    const testsupport::ShownMessages messages;
    const int before = failures;
    QVERIFY(runFresh(QStringLiteral("radioButton_jx"), 0, QStringLiteral("/w1/api/index.php"),
                     {{"a", "RealRankingInfo"}, {"st", "60"}, {"Index", "60"}, {"Date", "2024-05-16"}}));
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    QVERIFY(window->ui->tableWidget1->rowCount() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QString::fromUtf8(partialpages::SHOWN_PARTIAL)), 10000);
    // The 3-s message goes; the mark stays.
    QTRY_VERIFY_WITH_TIMEOUT(!testsupport::timedMessages().contains(QString::fromUtf8(partialpages::SHOWN_PARTIAL)),
                             10000);
    QVERIFY(markOf(0) && markOf(0)->isVisible());
    QTemporaryDir out;
    window->exportFolder = out.path();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "handleOption6"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("板块2024-05-16_不完整.csv")});
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QStringLiteral("部分数据获取失败,导出不完整:板块2024-05-16_不完整.csv")),
                             10000);
    // The plate loader's stocks of those plates are partial too.
    const QString loaded = window->exportName + QStringLiteral("_不完整.csv");
    // Two stocks a plate, so the file has rows (a file of none is not written).
    const int perPlate = window->ui->spinBox2->value();
    window->ui->spinBox2->setValue(2);
    window->ui->pushButton_excel->click();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out.filePath(loaded)), 20000);
    window->ui->spinBox2->setValue(perPlate);
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QStringLiteral("部分数据获取失败,导出不完整:") + window->exportName
                                                       + QStringLiteral("_不完整")),
                             10000);
    QVERIFY(!QFileInfo::exists(out.filePath(window->exportName + QStringLiteral(".csv"))));
    QVERIFY(!messages.texts().contains(QStringLiteral("导出成功!")));
    QVERIFY(!messages.texts().contains(QStringLiteral("数据全部导出成功!")));

    // A good run replaces the rows: no mark, a whole file.
    QVERIFY(run(QStringLiteral("radioButton_zb"), 9));
    QVERIFY(runFresh(QStringLiteral("radioButton_jx"), 0, QString(), {}));
    QTRY_VERIFY_WITH_TIMEOUT(!partialpages::shows(*window, 0), 20000);
    QVERIFY(!markOf(0)->isVisible());
    QVERIFY(QMetaObject::invokeMethod(window.get(), "handleOption6"));
    window->exportFolder.clear();
    QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("板块2024-05-16.csv"))));
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QStringLiteral("导出成功!")), 10000);
}

void TestPartialRows::aBlockExportWithoutRowsWritesNothing()
{
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    }
    const int before = failures;
    QVERIFY(runFresh(QStringLiteral("radioButton_xgbzt"), 29, QStringLiteral("/api/pool/detail"),
                     {{"pool_name", "limit_up"}}));
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    QCOMPARE(window->pageStack->currentIndex(), 29);
    // The terminal's block of that name, from an earlier good export.
    QTemporaryDir out;
    QFile earlier(out.filePath(QStringLiteral("XGBZT.blk")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("1600000\n");
    earlier.close();
    const testsupport::ShownMessages messages;
    window->exportFolder = out.path();
    window->ui->pushButton_zxg->click();
    window->ui->pushButton_excel->click();
    window->ui->pushButton_name->click();
    window->exportFolder.clear();
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("XGBZT.blk")});
    QFile kept(out.filePath(QStringLiteral("XGBZT.blk")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("1600000\n"));
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QStringLiteral("暂无数据!")), 10000);
    QVERIFY(!messages.texts().contains(QStringLiteral("导出成功!")));
}

void TestPartialRows::aHotListThatFailedMakesThePagePartial()
{
    const QString radio = QStringLiteral("radioButton_rq");
    const QMap<QString, QString> vrnList{{"a", "GetHotPHB"}};
    // A first run with the VRN list failed shows the other lists, as partial.
    const testsupport::ShownMessages messages;
    int before = failures;
    QVERIFY(runFresh(radio, 3, vrn::PATH, vrnList));
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    QVERIFY(window->rqbVrnRows.isEmpty());
    QCOMPARE(window->rqbvrntTable->rowCount(), 0);
    for (const QList<QStringList> *rows : {&window->rqbTgbRows, &window->rqbTdxRows, &window->rqbThsRows, &window->rqbDcRows})
        QVERIFY(!rows->isEmpty());
    QVERIFY(partialpages::shows(*window, 3));
    QVERIFY(markOf(3) && markOf(3)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QString::fromUtf8(partialpages::SHOWN_PARTIAL)), 10000);
    // Every file of the lists with rows says it is partial; the failed list's files are not written, nor replaced.
    QTemporaryDir out;
    QFile earlier(out.filePath(QStringLiteral("VRNRQB.blk")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("1600000\n");
    earlier.close();
    window->exportFolder = out.path();
    window->ui->pushButton_excel->click();
    window->ui->pushButton_zxg->click();
    QStringList written = QDir(out.path()).entryList(QDir::Files);
    written.removeOne(QStringLiteral("VRNRQB.blk"));
    QCOMPARE(written.size(), 8);
    for (const QString &name : written) {
        QVERIFY2(QFileInfo(name).completeBaseName().endsWith(QStringLiteral("_不完整")), qPrintable(name));
        QVERIFY2(!name.startsWith(QStringLiteral("VRN")), qPrintable(name));
    }
    QFile kept(out.filePath(QStringLiteral("VRNRQB.blk")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("1600000\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!messages.texts().filter(QStringLiteral("部分数据获取失败,导出不完整:")).isEmpty(), 10000);
    QVERIFY(!messages.texts().contains(QStringLiteral("导出成功!")));

    // A good run clears it; the VRN list failing after it keeps its good rows, and the page is whole.
    QVERIFY(runFresh(radio, 3, QString(), {}));
    QTRY_VERIFY_WITH_TIMEOUT(!partialpages::shows(*window, 3), 20000);
    QVERIFY(!markOf(3)->isVisible());
    const QList<QStringList> good = window->rqbVrnRows;
    QVERIFY(!good.isEmpty());
    service.clearRoutes();
    service.route(vrn::PATH, vrnList, "down", 500);
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    before = failures;
    QVERIFY(run(radio, 3));
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    QCOMPARE(window->rqbVrnRows, good);
    QCOMPARE(window->rqbvrntTable->rowCount(), good.size());
    QVERIFY(!partialpages::shows(*window, 3));
    QVERIFY(!markOf(3)->isVisible());
    window->ui->pushButton_zxg->click();
    window->exportFolder.clear();
    QFile whole(out.filePath(QStringLiteral("VRNRQB.blk")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QCOMPARE(whole.readAll().count('\n'), good.size());
}

QTEST_MAIN(TestPartialRows)
#include "tst_partialrows.moc"

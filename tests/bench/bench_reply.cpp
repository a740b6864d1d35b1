// Reading a normal 1 MB reply through the request layer (deadline, size cap, our own inflating), plain and
// compressed, against a bare QNetworkAccessManager read of the same body in the same run (for the compressed body,
// the manager's own inflating). Each figure is the median, over the repetitions, of the ratio of paired runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"

namespace {

FakeService *service = nullptr;
QNetworkAccessManager *manager = nullptr;
constexpr char PATH[] = "/bench/reply";

// About 1 MB of rows, as a pool page's JSON looks: numbers and short texts, which compress as such replies do.
QByteArray replyBody()
{
    QByteArray body = "{\"data\":[";
    for (int i = 0; body.size() < 1024 * 1024; ++i) {
        if (i)
            body += ',';
        body += "{\"code\":\"" + QByteArray::number(600000 + i % 4000) + "\",\"name\":\"股票" + QByteArray::number(i)
                + "\",\"price\":" + QByteArray::number(10 + (i * 37 % 9000) / 100.0, 'f', 2)
                + ",\"change\":" + QByteArray::number((i * 53 % 2000) / 100.0 - 10, 'f', 2)
                + ",\"amount\":" + QByteArray::number(qint64(i) * 7919 % 1000000000) + "}";
    }
    return body + "]}";
}

ApiRequest layerRequest(const char *form)
{
    ApiRequest request;
    request.hostKey = Keys::VRN_LIVE_HOST;
    request.path = QString::fromLatin1(PATH);
    request.query = QStringLiteral("form=%1").arg(QLatin1String(form));
    return request;
}

void throughTheLayer(benchmark::State &state, const char *form)
{
    for (auto _ : state) {
        Outcome outcome = Outcome::Ok;
        const QByteArray body = fetchBody(manager, layerRequest(form), &outcome);
        if (outcome != Outcome::Ok || body.size() < 1024 * 1024)
            state.SkipWithError("the reply did not arrive whole");
        benchmark::DoNotOptimize(body.constData());
    }
}

void bareManager(benchmark::State &state, const char *form)
{
    const QUrl url(service->baseUrl() + QLatin1String(PATH) + QStringLiteral("?form=%1").arg(QLatin1String(form)));
    for (auto _ : state) {
        QNetworkReply *reply = manager->get(QNetworkRequest(url));
        // Unlimited, as a manager reads by default (the request layer gives the network thread a limit at the start).
        reply->setReadBufferSize(0);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError || body.size() < 1024 * 1024)
            state.SkipWithError("the reply did not arrive whole");
        benchmark::DoNotOptimize(body.constData());
        delete reply;
    }
}

void BM_LayerPlain(benchmark::State &state) { throughTheLayer(state, "plain"); }
void BM_BarePlain(benchmark::State &state) { bareManager(state, "plain"); }
void BM_LayerGzip(benchmark::State &state) { throughTheLayer(state, "gzip"); }
void BM_BareGzip(benchmark::State &state) { bareManager(state, "gzip"); }

// Prints the usual table, then the median ratio of paired repetitions.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }

    void printRatios() const
    {
        std::printf("\nMedian ratios (same run):\n");
        ratio("1 MB reply, request layer / bare manager, plain", "BM_LayerPlain", "BM_BarePlain");
        ratio("1 MB reply, request layer / bare manager, gzip", "BM_LayerGzip", "BM_BareGzip");
    }

private:
    void ratio(const char *what, const std::string &measured, const std::string &reference) const
    {
        const auto m = times.find(measured);
        const auto r = times.find(reference);
        if (m == times.end() || r == times.end())
            return;
        std::vector<double> ratios;
        for (size_t i = 0; i < m->second.size() && i < r->second.size(); ++i)
            if (r->second[i] > 0)
                ratios.push_back(m->second[i] / r->second[i]);
        if (ratios.empty())
            return;
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %-52s %6.2f (%zu repetitions)\n", what, ratios[ratios.size() / 2], ratios.size());
    }

    std::map<std::string, std::vector<double>> times;
};

} // namespace

BENCHMARK(BM_BarePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerGzip)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The layer as the program starts it: its read limit is part of its cost.
    startRequestLayer();
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    FailureNotifier::setPresenter([](const QString &, int) {});
    FakeService fake;
    fake.setIdleTimeout(0);
    if (!fake.start())
        return 1;
    const QByteArray body = replyBody();
    fake.route(QLatin1String(PATH), {{"form", "plain"}}, body);
    fake.routeEncoded(QLatin1String(PATH), {{"form", "gzip"}}, FakeService::compressed(body, "gzip"), "gzip");
    service = &fake;
    Services::setValue(Keys::VRN_LIVE_HOST, fake.baseUrl());
    QNetworkAccessManager network;
    manager = &network;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

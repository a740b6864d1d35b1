#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace qiangdu {
// Pure pieces of the run; tests call them directly.
// Whether the figures a reply gives are of their type: one of those sent is a number or a text spelling one
// (jsonvalues::isNumber), or none was sent.
bool holdsFigures(const QList<QJsonValue> &values);
// An entry of the broken pool: an object whose name is a text or missing.
bool isBrokenBoard(const QJsonValue &entry);
QByteArray liveStrengthBody();
// Turnover of one index in units of 10,000 yuan from its minute data.
double indexVolume(const QJsonObject &reply, const QString &code);
// Rising, falling, limit-up and limit-down counts and the strength (the last value of each live series).
struct LiveStrength
{
    int sz = 0;
    int xd = 0;
    int zt = 0;
    int dt = 0;
    QString strong;
};
LiveStrength liveStrength(const QJsonObject &reply);
// The day's sentiment score as integer text, from a number or a numeric text (out of range or not finite: "0");
// empty when the reply sends none.
QString scoreText(const QJsonValue &value);
// Broken limit-up boards, names with a capital "ST" and entries of another type left out.
int brokenCount(const QJsonObject &reply);
// "11000亿(10.00%,增量1000亿)" from the turnover chart; an empty text when its header is too short.
QString forecastText(const QJsonObject &reply);
// The seal rate of the live list (first row) or of the history row of the date; false when there is none.
bool liveSealRate(const QJsonObject &reply, double *fbl);
bool historySealRate(const QJsonObject &reply, const QString &dates, double *fbl);
}

// The header bar's market figures of one day: strength, forecast turnover, rise and fall counts, limit counts,
// broken boards, turnover and seal rate.
class QiangDu final : public QObject
{
    Q_OBJECT
public:
    explicit QiangDu(QObject *parent = nullptr);
    ~QiangDu() override;

public slots:
    void run(QString dates, bool jxNew, QString yesDate);

signals:
    void qdFinished(QString strong, QString ycln, int sz, int xd, int zt, int dt, int zb, int liangNeng, long long bxzj,
                    double fbl);
    // Sent just before qdFinished when a request of the run failed: the figures it would have given are those of
    // an earlier run.
    void qdFailed();

private:
    void requestRiseFallCounts(const QString &dates, bool jxNew);
    void requestBrokenPool(const QString &dates, bool jxNew);
    void requestTurnover(const QString &dates, bool jxNew);
    void requestRiseFallAnalysis(const QString &dates, bool jxNew);
    void requestIndexMinutes(const QString &code);
    void sumIndexVolumes();
    // The reply, which must hold key of the type; an empty object when it failed or is of another shape.
    QJsonObject fetch(const ApiRequest &request, const QString &key, QJsonValue::Type type, bool *ok = nullptr);
    // Fails the run when the figures a reply gives are not of their type; false then.
    bool ofTheirType(bool holds);

    QString strong;
    QString ycln;
    int sz = 0;
    int xd = 0;
    int zt = 0;
    int dt = 0;
    int zb = 0;
    int liangNeng = 0;
    long long bxzj = 0;
    double fbl = 0;
    QNetworkAccessManager *manager = nullptr;
    QVector<double> indexVolumes;
    bool failed = false;
    SerialRuns runs;
};

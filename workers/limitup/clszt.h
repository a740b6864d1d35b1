#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace clszt {
// Pure: day in, request text out; replies in, rows out. Tests call these directly.

// The text the signature is computed from: the parameters ordered by key, URL-encoded, "%20" as "+".
QString signingText(const QString &day8);
// Lowercase hex MD5 of the raw SHA-1 digest of the signing text.
QString sign(const QString &day8);
// "date=<day8>&sign=<sign>&up_limit=1"; day8 is the yyyyMMdd form.
QString analysisQuery(const QString &day8);

struct Analysis
{
    QList<QStringList> bkData;   // [plate, count]; the change column is added once the day before is known
    QList<QStringList> allData;  // nine columns, grouped by plate
    QMap<QString, QStringList> clsBkData;
};
Analysis parseAnalysis(const QJsonObject &reply, const BoardFlags &flags = BoardFlags());
QStringList stockRow(const QJsonObject &stock);
QString plainCode(const QString &text);
// [plate, count] per plate of the day before, in reply order.
QList<QStringList> parsePreviousDay(const QJsonObject &reply);
// "+n" above zero, else the decimal difference ("0", "-3").
QString changeText(int count, const QList<QStringList> &previous, const QString &plate);
// Appends the change column to every plate row; an unknown day before leaves it empty.
void completePlates(QList<QStringList> &bkData, const QList<QStringList> &previous, bool previousKnown);
}

// Cailianshe's limit-up analysis by plate for one day, with each plate's change against the day before.
class CLSZT final : public QObject
{
    Q_OBJECT
public:
    explicit CLSZT(QObject *parent = nullptr);
    ~CLSZT() override;

public slots:
    void run(QString dates, QString yesdates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void clsztFinished(QList<QStringList> bkData, QList<QStringList> allData, QMap<QString, QStringList> clsBkData);
    // After clsztFinished, when a request of that run failed: its rows are incomplete, not an empty day.
    void clsztFailed();

private:
    QJsonObject requestDay(const QString &date, bool *failed);
    QList<QStringList> requestPreviousDay(const QString &yesdates, bool *known);

    QList<QStringList> bkData;
    QList<QStringList> allData;
    QMap<QString, QStringList> clsBkData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/entrychecks.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace lbtt {
// Pure: requests as text, replies in, ladder rows out. Tests call these directly.
QString liveQuery(int pidType);
QString historyQuery(int pidType, const QString &date);
QString previousQuery(int pidType, const QString &date, const QString &deviceId);

// The stock arrays of one reply: element 0 of "info".
QJsonArray stocks(const QJsonObject &reply);
// The entries of that list, stocks or not.
int entriesCame(const QJsonObject &reply);
QStringList stockRow(const QJsonArray &stock);
QStringList headerRow();
// [label, "<count>只", third text, four empty texts, date]; the date is empty except on the "高度板" row.
QStringList sectionRow(const QString &label, int count, const QString &third, const QString &date = QString());
// Boards of a five-or-more stock, read from its board text (element 18); 0 when it holds no number.
int boardsOf(const QJsonArray &stock);
// Height section, five-board section, then the lower sections as gathered.
QList<QStringList> assemble(const QList<QStringList> &heightRows, const QList<QStringList> &fiveRows,
                            const QList<QStringList> &lowerRows, const QString &third, const QString &date);
// Percent of the previous day's codes P that stand among the chosen day's codes T, truncated: "0" when T or P is
// empty.
QString rate(const QStringList &today, const QStringList &previous);

constexpr int PID_TYPES = 5;
}

// The board ladders of the chosen day and the trading day before it, with the promotion rates between them.
class LBTT final : public QObject
{
    Q_OBJECT
public:
    explicit LBTT(QObject *parent = nullptr);
    ~LBTT() override;

public slots:
    void run(QStringList avaliableDate, bool jxNew);

signals:
    void lbTTFinished(QList<QStringList> dataLBTT, QList<QStringList> dataLBTT1, QString rateGD, QString rateFive,
                      QString rateFour, QString rateThree, QString rateTwo);
    // After lbTTFinished, when a request of that run failed: its counts and rates are incomplete.
    void lbttFailed();

private:
    void requestToday(const QString &date, bool jxNew);
    void requestPrevious(const QString &date, bool jxNew);
    void parseToday(const QJsonObject &reply, int pidType);
    void parsePrevious(const QJsonObject &reply, int pidType);
    void clear();

    QList<QStringList> todayLowerRows;
    QList<QStringList> todayHeightRows;
    QList<QStringList> todayFiveRows;
    QList<QStringList> todayLadder;
    QList<QStringList> prevLowerRows;
    QList<QStringList> prevHeightRows;
    QList<QStringList> prevFiveRows;
    QList<QStringList> prevLadder;
    QStringList todayCodesTwo;
    QStringList todayCodesThree;
    QStringList todayCodesFour;
    QStringList todayCodesFive;
    QStringList todayCodesGD;
    QStringList prevCodesOne;
    QStringList prevCodesTwo;
    QStringList prevCodesThree;
    QStringList prevCodesFour;
    QStringList prevCodesGD;
    // The stocks of the ladder being read, against the entries that came.
    entrychecks::Tally ladderStocks;
    bool failed = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace bkldxx {
// One pair per rotation table at most.
constexpr int MAX_PAIRS = 8;
constexpr int STOCKS = 60;

QString historyQuery(const QString &date, const QString &plate);
QString liveQuery(const QString &rEnd, const QString &plate);
// Code, name, gain (six significant digits), board text.
enum class Col { Code, Name, Change, Boards, Count };
QStringList stockRow(const QJsonArray &element);
}

// The stocks of one plate on each of several days: one list per (plate, day) pair, in the order of the pairs.
class BKLDXX final : public QObject
{
    Q_OBJECT
public:
    explicit BKLDXX(QObject *parent = nullptr);
    ~BKLDXX() override;

public slots:
    // boolList: "0" asks for the stored day, anything else for today's window.
    void run(QStringList jxcodeList, QStringList dateList, QStringList boolList);

signals:
    // The start a result answers, just before it, so the page lays out only the answer to its last click.
    void bkldxxAnswered(QStringList jxcodeList, QStringList dateList, QStringList boolList);
    void bkldxxFinished(QVector<QList<QStringList>> data1);

private:
    QList<QStringList> requestPair(const QString &code, const QString &date, const QString &flag);

    QVector<QList<QStringList>> data1;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/entrychecks.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace bkld {
// Eight days of ten plates: each day is a block of a header row and ten plate rows.
constexpr int DAYS = 8;
constexpr int PLATES = 10;
constexpr int BLOCK = PLATES + 1;
// The ranking of the live day presents device 2.
constexpr int DEVICE = 2;

QString liveQuery();
QString historyQuery(const QString &date);
// Name, strength (six significant digits), gain (two decimals) and the plate code, which the page keeps unseen.
enum class Col { Name, Strength, Change, Code, Count };
QStringList plateRow(const QJsonArray &element);
// The day's block: its header row, then its plates, cut or padded with empty rows to ten so a short or failed day
// never moves the days after it.
QList<QStringList> block(const QString &day, const QJsonArray &list);
}

// The strongest plates of the chosen day and the seven trading days before it, newest day first.
class BKLD final : public QObject
{
    Q_OBJECT
public:
    explicit BKLD(QObject *parent = nullptr);
    ~BKLD() override;

public slots:
    // avaliableDate: on the newest day the recent days oldest first (jxNew true), else the days from the chosen one
    // back, newest first.
    void run(QStringList avaliableDate, bool jxNew);

signals:
    void bkldFinished(QList<QStringList> data);

private:
    void requestLive(const QString &date);
    void requestHistory(const QStringList &dates, bool skipNewest);
    void requestDay(const QString &date, bool live);

    QList<QStringList> data;
    entrychecks::Tally plates;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

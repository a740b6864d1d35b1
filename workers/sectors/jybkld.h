#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

namespace jybkld {
// The page asks for twenty days at most.
constexpr int MAX_DAYS = 20;
const QString PATH = QStringLiteral("/jystock-app/api/v1/action/field");

// {"date": day, "pc": 1}, indented.
QByteArray fieldBody(const QString &date);
ApiRequest fieldRequest(const QString &date, const QString &cookie, qint64 timestampMs);
// The day's column: the day, then name[count] per field, largest count first; the fields' stocks are appended to
// stocks under name + day as [code, name, time, board count].
QStringList parseFields(const QJsonArray &fields, const QString &day, QJsonObject *stocks);
QString parseBoardCount(const QString &text);
}

// The research community's action fields of each of the given days, with the stocks of every field.
class JYBKLD final : public QObject
{
    Q_OBJECT
public:
    explicit JYBKLD(QObject *parent = nullptr);
    ~JYBKLD() override;

public slots:
    void run(QStringList dateList);

signals:
    void jybkldFinished(QList<QStringList> allData, QJsonObject jsonObj);

private:
    QList<QStringList> allData;
    QJsonObject jsonObj;
    SerialRuns runs;
};

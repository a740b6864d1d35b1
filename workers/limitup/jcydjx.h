#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

namespace jcydjx {
const QString PATH = QStringLiteral("/jystock-app/api/v1/action/field");

QByteArray fieldBody(const QString &date);
// The POST with its headers in the order the community checks them; timestampMs is the time it is built.
ApiRequest fieldRequest(const QString &date, const QString &cookie, qint64 timestampMs);

struct Field
{
    QList<QStringList> rows;
    int num = 0;
    QStringList reasons;
};
// Pure: the themes after the first element of "data", each as a theme row, a title row and its stock rows.
Field parseField(const QJsonObject &reply);
QStringList stockRow(const QJsonObject &stock);

constexpr int COLUMNS = 8;
}

// The research community's analysis of one day's anomalies, grouped by theme.
class JCYDJX final : public QObject
{
    Q_OBJECT
public:
    explicit JCYDJX(QObject *parent = nullptr);

public slots:
    void run(QString datest, QString jyydCookies);

signals:
    // Emitted just before jcgsjxFinished when the community gave no usable answer, so the page can tell a failed
    // request from a day whose analysis is not out yet.
    void jcydjxFailed();
    void jcgsjxFinished(QList<QStringList> allData, int num, QStringList reasonDas);

private:
    bool requestField(const QString &datest, const QString &jyydCookies);

    QList<QStringList> allData;
    int num = 0;
    QStringList reasonDas;
    SerialRuns runs;
};

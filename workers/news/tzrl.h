#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QObject>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tzrl {
const QString PATH = QStringLiteral("/jystock-app/api/v1/timeline/list");
// The months a chosen day asks for: its own and the next ("yyyy-MM"); none for a text that is no date.
QStringList months(const QString &dates);
QByteArray timelineBody(const QString &month);
ApiRequest timelineRequest(const QString &month, const QString &cookie, qint64 timestampMs);
// The entries that are days: a date "yyyy-MM-dd" as text, and of their events those whose title and content are
// texts; a day whose every event is of another type is none. Entries of which none is a day fail the run.
QJsonArray days(const QJsonArray &entries);
// Entries in day order; entries of one day keep the order they came in.
QJsonArray sortedByDate(const QJsonArray &entries);
}

// The investment calendar of the research community: the events of a day's month and the next, asked for
// together and emitted once both replies are in.
class TZRL final : public QObject
{
    Q_OBJECT
public:
    explicit TZRL(QObject *parent = nullptr);

public slots:
    void run(QString dates);

signals:
    void tzrlFinished(QJsonArray data);

private slots:
    void _requestFinished();

private:
    void requestTimeline(const QString &month);

    QNetworkAccessManager *manager = nullptr;
    QJsonArray data;
    int replyCount = 0;
    int expected = 0;
    // Replies carry the number of the run that sent them; a stray reply of another run is not counted.
    int runNumber = 0;
    SerialRuns runs;
};

#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace csm {
// The topic list presents account 3, the text of one topic account 2.
constexpr int LIST_ACCOUNT = 3;
constexpr int TEXT_ACCOUNT = 2;
ApiRequest listRequest();
// An id not of its form is not sent.
bool isTopicId(const QString &id);
ApiRequest textRequest(const QString &id);

struct Topics
{
    QList<QStringList> rows; // [title, day, heat]
    QStringList ids;         // same index as rows
};
// Pure: one reply in, the topics of every group in order out. Tests call these directly.
Topics parseTopics(const QJsonObject &reply);
QString parseContent(const QJsonObject &reply);
}

// The VRN app's topics for tomorrow: title, day and heat, with each topic's id.
class CSM final : public QObject
{
    Q_OBJECT
public:
    explicit CSM(QObject *parent = nullptr);

public slots:
    void run();

signals:
    void csmFinished(QList<QStringList> data, QStringList idList);

private:
    QList<QStringList> data;
    QStringList idList;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

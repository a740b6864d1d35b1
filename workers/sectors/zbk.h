#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "common/serialruns.h"

class QJsonArray;
class QNetworkAccessManager;
class QNetworkReply;

namespace zbk {
// Pure: the rows (name, strength) and the codes at the same index.
void parseSubPlates(const QJsonArray &list, QList<QStringList> *rows, QStringList *codes);
}

// The sub-plates of a plate with their strength. Each start is a run of one request, sent without waiting; a start
// during a run drops the reply awaited (that plate is no longer asked for) and runs next, so only the reply of the
// latest start is shown.
class ZBK final : public QObject
{
    Q_OBJECT
public:
    explicit ZBK(QObject *parent = nullptr);

public slots:
    void run(QString code, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend);

signals:
    void zbkFinished(QList<QStringList> dataAll, QStringList codeDataList);
    // No sub-plates (always false).
    void zbkFinished(bool flag);

private:
    void requestSubPlates(const QString &code, bool jxNew, const QString &dates, bool jxBegin, const QString &rend);
    void parseSubPlates(QNetworkReply *reply);

    QList<QStringList> dataAll;
    QStringList codeDataList;
    QNetworkAccessManager *manager = nullptr;
    // The reply the run under way waits for.
    QPointer<QNetworkReply> asked;
    SerialRuns runs;
};

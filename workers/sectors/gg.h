#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/paging.h"
#include "common/serialruns.h"
#include "common/vrnapi.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace gg {
// Pure: the kept rows of one page.
QList<QStringList> parsePage(const QJsonArray &list, const BoardFlags &flags);
}

// The stocks of one plate for a day or an intraday window, page after page without blocking its thread. One worker
// serves one request: it is made for it, with a thread of its own, and deleted after its result.
class GG final : public QObject
{
    Q_OBJECT
public:
    explicit GG(QObject *parent = nullptr);

public slots:
    void run(QString code, bool ST, bool KC, bool CY, bool ZHUBAN, bool BJ, bool jxNew, QString dates, bool jxBegin,
             QString rsatrt, QString rend);

signals:
    void GGFinished(QList<QStringList>);

private:
    struct Request
    {
        QString code;
        BoardFlags flags;
        bool jxNew = false;
        QString dates;
        bool jxBegin = false;
        QString start;
        QString end;
    };
    void requestPage(int page);
    void parsePage(QNetworkReply *reply, int page);
    void finish();

    QList<QStringList> rows;
    PageGuard pages{vrnapi::STOCKS_MAX_PAGES};
    QNetworkAccessManager *manager = nullptr;
    Request request;
    bool started = false;
    // The one run of this worker, the unit of its failure.
    SerialRuns runs;
};

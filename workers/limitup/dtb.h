#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace dtb {
// Pure: one reply in, rows out. Tests call these directly.
QString pageQuery(int page, const QString &date);
QJsonArray pool(const QJsonObject &reply);
QStringList row(const QJsonObject &element);
QString sealTime(qint64 hhmmss);

constexpr int PAGE_SIZE = 100;
// A service whose pages never come back empty (nor repeat) cannot keep a pass going for ever.
constexpr int MAX_PAGES = 1000;
}

// The limit-down pool of one day from East Money's push API, 100 rows a page until a page comes back empty.
class DTB final : public QObject
{
    Q_OBJECT
public:
    explicit DTB(QObject *parent = nullptr);
    ~DTB() override;

public slots:
    void run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void dtbFinished(QList<QStringList> allData);
    // Sent just before dtbFinished when a page request failed: the rows are those of the earlier pages only.
    void dtbFailed();

private:
    QList<QStringList> allData;
    bool stopped = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

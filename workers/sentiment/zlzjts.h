#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace zlzjts {
constexpr int PAGE_SIZE = 100;
constexpr int MAX_PAGES = 99;
// Pure: the request of one page and the row of one stock. Tests call these directly.
ApiRequest pageRequest(int page);
// code, name, price, change, then net amount and net share of the main force, super-large, large, medium and
// small orders
QStringList stockRow(const QJsonObject &stock);
}

// Fund flow of every listed A share, from East Money's quote list, a hundred stocks a page. Mode "1" gives the
// ranking rows; any other mode the code-to-name snapshot.
class ZLZJTS final : public QObject
{
    Q_OBJECT
public:
    explicit ZLZJTS(QObject *parent = nullptr);

public slots:
    void run(QString types);

signals:
    // One of the two per run, by mode.
    void zlzjtsFinished(QList<QStringList> allData);
    void zlzjtsFinished(QJsonObject DCAllAgData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    QJsonObject DCAllAgData;
    SerialRuns runs;
};

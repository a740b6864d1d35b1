#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace allbk {
// As many stocks as the real-time ranking can list.
constexpr int MAX_CODES = 9000;
// The plates of one stock (second quote host, with the plate account and device).
ApiRequest platesRequest(const QString &code);
// Whether a reply holds the plate lists: "List" or "ListJX" (or both), each a list of plates.
bool holdsPlates(const QJsonObject &reply);
// Whether a reply of that shape names no plate (none listed, or only nameless ones): the stock's "no data".
bool withoutPlates(const QJsonObject &reply);
// "name:2.50、" for every named plate of "List", then of "ListJX" (its figure a number or a numeric text); empty
// when there is none.
QString plateText(const QJsonObject &reply);
}

// The plates of every listed stock, asked one stock after another.
class ALLBK final : public QObject
{
    Q_OBJECT
public:
    explicit ALLBK(QObject *parent = nullptr);
    ~ALLBK() override;

public slots:
    void run(QStringList codeList);

signals:
    // The codes read and their plate texts, pair by pair: the page writes each text to its stock by code. A stock
    // without plates (a 404, an empty answer, empty lists or only nameless plates) has an empty text; a failed stock
    // is left out, and when no stock had plates none goes out. whole: every stock of the list was read, and some had
    // plates.
    void sybkFinished(QStringList codes, QStringList allBKList, bool whole);

private:
    QStringList allBKList;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

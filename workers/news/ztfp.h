#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "common/request.h"
#include "common/serialruns.h"

namespace ztfp {
constexpr int ACCOUNT = 2;
// An id not of its form (it comes from the review-date index) is not sent.
bool isArticleId(const QString &id);
ApiRequest articleRequest(const QString &id);
// Pure: the article body of a reply, empty when it has none.
QString parseArticle(const QJsonObject &reply);
}

// The VRN app's limit-up review article of one day, its body as HTML.
class ZTFP final : public QObject
{
    Q_OBJECT
public:
    explicit ZTFP(QObject *parent = nullptr);

public slots:
    void run(QString id);

signals:
    // The id a result answers, just before it: the page shows only the answer to its last request.
    void ztfpAnswered(QString id);
    void ztfpFinished(QString data);

private:
    QString data;
    SerialRuns runs;
};

#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QJsonArray;
class QNetworkAccessManager;
class QNetworkReply;

namespace zbk {
// Pure: the rows (name, strength) and the codes at the same index.
void parseSubPlates(const QJsonArray &list, QList<QStringList> *rows, QStringList *codes);
}

// The sub-plates of a plate with their strength. Each start sends one request without waiting; only the reply of
// the latest start is shown.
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
    void parseSubPlates(QNetworkReply *reply, int request);

    QList<QStringList> dataAll;
    QStringList codeDataList;
    QNetworkAccessManager *manager = nullptr;
    int latest = 0;
};

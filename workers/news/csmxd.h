#pragma once

#include <QObject>
#include <QString>

#include "common/serialruns.h"

class QNetworkAccessManager;

// The text of one topic. Clicks in quick succession run one after another, so the last click's text comes last.
class CSMXD final : public QObject
{
    Q_OBJECT
public:
    explicit CSMXD(QObject *parent = nullptr);

public slots:
    void run(QString id);

signals:
    // The topic a text answers, just before it: the box shows only the text of the topic clicked last.
    void csmxdAnswered(QString id);
    void csmxdFinished(QString content);

private:
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace tckload {
// The library presents account 5.
constexpr int ACCOUNT = 5;
// The theme list holds some hundreds of themes; an export asks for no more than this.
constexpr int MAX_THEMES = 1000;
// The same detail as the theme page's, with an empty pair after PhoneOSNew.
ApiRequest themeRequest(const QString &id);
// Without ",", line feeds, tabs and double quotes, which the library's CSV readers split on.
QString cleaned(QString text);
// Pure: one theme's reply in, one export row per stock: the theme's row, then sub-theme, code, name, popularity,
// the cleaned reason and the cleaned brief introduction.
QList<QStringList> themeRows(const QJsonObject &reply, const QStringList &themeRow);
}

// The whole theme library for the export: every listed theme's stocks, one theme after the other.
class TCKLOAD final : public QObject
{
    Q_OBJECT
public:
    explicit TCKLOAD(QObject *parent = nullptr);
    ~TCKLOAD() override;

public slots:
    void run(QStringList idList, QList<QStringList> tckData);

signals:
    // Just before the rows: whether a theme's request failed or was not sent, so the export names a partial file.
    void tckloadAnswered(bool partial);
    void tckloadFinished(QList<QStringList> dataTCK);

private:
    QList<QStringList> dataTCK;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};

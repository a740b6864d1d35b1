#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tcgg {
// The theme detail presents account 6.
constexpr int ACCOUNT = 6;
// No theme lists this many stocks; a longer list is quoted no further.
constexpr int MAX_QUOTES = 400;

// A theme id from the list goes into a query only in this form.
bool isThemeId(const QString &id);
ApiRequest detailRequest(const QString &id);
// "sh" for a code starting with "6", "bj" for "8", else "sz".
QString marketPrefix(const QString &code);
// Tencent's simple quote of one stock, plain http, no headers.
ApiRequest quoteRequest(const QString &code);
// The code (field 2) and the change (field 5) of a quote reply split at "~"; false with five fields or fewer.
bool parseQuote(const QByteArray &body, QString *code, QString *change);

struct Theme
{
    QString tckjj;                 // short introduction
    QString tckhtml;               // long introduction, an HTML fragment
    QList<QStringList> DataMlTck;  // stock list: sub-theme, code, name, popularity, change (empty), reason
    QList<QStringList> allData;    // structure grid, six cells a row
    QList<QStringList> data;       // without a structure table: code, name, reason
    QStringList ztCodeData;        // the limit-up codes
    bool shortForm = false;        // the reply has no structure table
};
// Pure: one reply in, the theme out. Tests call it directly.
Theme parseTheme(const QJsonObject &reply);
// The stock cells of a group laid out four to a row behind the two names; the first-level name on the first row.
QList<QStringList> groupRows(const QString &level1, const QString &level2, const QStringList &cells);
}

// One theme's detail (dragon-tiger host), then each listed stock's change from Tencent's simple quotes, asked
// without waiting: the changes follow the detail in a signal of their own.
class TCGG final : public QObject
{
    Q_OBJECT
public:
    explicit TCGG(QObject *parent = nullptr);
    ~TCGG() override;

public slots:
    void run(QString id);

signals:
    void tcggFinished(QList<QStringList> allData, int status, QString tckjj, QString tckhtml,
                      QList<QStringList> DataMlTck, QStringList ztCodeData);
    void tcggFinished(QList<QStringList> data, QString tckjj, QString tckhtml, QList<QStringList> DataMlTck,
                      QStringList ztCodeData);
    void tcggZFFinished(QJsonObject allzfObj);

private:
    void requestQuotes(const QString &code);
    void parseQuotes(QNetworkReply *reply, quint64 theme);
    void dropQuotes();

    QList<QStringList> data;
    QList<QStringList> allData;
    QList<QStringList> DataMlTck;
    QString tckjj;
    QString tckhtml;
    bool shortForm = false;
    QJsonObject allzfObj;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
    // The theme whose quotes count; a reply of an earlier theme is dropped.
    quint64 theme = 0;
    QSet<QString> quoted;
    QList<QNetworkReply *> pendingQuotes;
};

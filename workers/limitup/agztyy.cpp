#include "agztyy.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/settingkeys.h"

namespace agztyy {

ApiRequest reasonsRequest()
{
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = PATH;
    // Our service wants the JSON content type and no user agent.
    request.headers = Headers::None;
    request.extraHeaders = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    return request;
}

}

AGZTYY::AGZTYY(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void AGZTYY::run(QJsonObject currentAgJson)
{
    if (!runs.begin(this, [=] { run(currentAgJson); }))
        return;
    // The document goes to the page as it is; the page reads "data" itself. A failed reply gives an empty object,
    // also when an error page happens to be JSON.
    // Entries that are no object are left out.
    emit agztyyFinished(replyrows::fetch(manager, agztyy::reasonsRequest(), QStringLiteral("data"),
                                         replyrows::codeAt(QStringLiteral("code")),
                                         "limit-up reasons: the reply holds no list"));
    runs.end();
}

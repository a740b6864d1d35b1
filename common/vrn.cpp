/*
 * Fills an ApiRequest with the shared API path; nothing is sent from here.
 */
#include "vrn.h"

namespace vrn {

ApiRequest get(const QString &hostKey, const QString &query, Headers headers)
{
    ApiRequest request;
    request.hostKey = hostKey;
    request.path = PATH;
    request.query = query;
    request.headers = headers;
    return request;
}

}

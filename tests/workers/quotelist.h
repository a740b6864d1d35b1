#pragma once

#include <QString>

// East Money's quote list of all A shares as the fund-flow page and the stock list ask for it, page by page.
namespace quotelist {

inline const QString PATH = QStringLiteral("/api/qt/clist/get");

inline QString target(int page)
{
    return PATH + QStringLiteral("?fid=f3&po=1&pz=100&pn=") + QString::number(page)
           + QStringLiteral(
               "&np=1&fltt=2&invt=2&fs=m%3A0%2Bt%3A6%2Bf%3A!2%2Cm%3A0%2Bt%3A13%2Bf%3A!2%2Cm%3A0%2Bt%3A80%2Bf%3A!2%2Cm%3A1"
               "%2Bt%3A2%2Bf%3A!2%2Cm%3A1%2Bt%3A23%2Bf%3A!2%2Cm%3A0%2Bt%3A7%2Bf%3A!2%2Cm%3A1%2Bt%3A3%2Bf%3A!2&fields=f12"
               "%2Cf14%2Cf2%2Cf3%2Cf62%2Cf184%2Cf66%2Cf69%2Cf72%2Cf75%2Cf78%2Cf81%2Cf84%2Cf87%2Cf204%2Cf205%2Cf124%2Cf1"
               "%2Cf13");
}

}

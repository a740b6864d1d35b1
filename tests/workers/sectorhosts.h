#pragma once

#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"

// The four VRN hosts of the plate requests on one fake service, told apart by a path prefix.
namespace sectorhosts {
const QString QUOTE = QStringLiteral("/quote") + vrn::PATH;
const QString QUOTE2 = QStringLiteral("/quote2") + vrn::PATH;
const QString WINDOW = QStringLiteral("/window") + vrn::PATH;
const QString HISTORY = QStringLiteral("/history") + vrn::PATH;

inline void use(const FakeService &service)
{
    const QString base = service.baseUrl();
    Services::setValue(Keys::VRN_LIVE_HOST, base + QStringLiteral("/quote"));
    Services::setValue(Keys::VRN_LIVE_HOST2, base + QStringLiteral("/quote2"));
    Services::setValue(Keys::VRN_LIVE_HOST3, base + QStringLiteral("/window"));
    Services::setValue(Keys::VRN_HISTORY_HOST, base + QStringLiteral("/history"));
}
}

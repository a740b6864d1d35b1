/*
 * Logs registrations and releases, and keeps the set of active ids that decides whether a played
 * key emits.
 */
#include "fakehotkey.h"

bool FakeHotKey::registerKey(QWidget *window, int id, int virtualKey)
{
    // Logged before the refusal, so refused attempts are listed too.
    registrations.append({window, id, virtualKey});
    if (refuse)
        return false;
    active.insert(id);
    return true;
}

void FakeHotKey::unregisterKey(int id)
{
    unregistered.append(id);
    active.remove(id);
}

bool FakeHotKey::isAvailable() const
{
    return true;
}

void FakeHotKey::press(int id)
{
    if (active.contains(id))
        Q_EMIT pressed(id);
}

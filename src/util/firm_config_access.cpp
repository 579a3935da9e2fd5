/*
 * Keeps the listeners in one process-wide list and calls them in turn.
 */
#include "util/firm_config_access.h"

#include <QList>

namespace {

struct Listener
{
    int id = 0;
    FirmConfigListener call;
};

QList<Listener> &listeners()
{
    static QList<Listener> l;
    return l;
}

} // namespace

int addFirmConfigListener(FirmConfigListener listener)
{
    static int lastId = 0;
    // Ids start at 1 and count up, so a removed listener's id is not given out again.
    listeners().append(Listener{++lastId, std::move(listener)});
    return lastId;
}

void removeFirmConfigListener(int id)
{
    listeners().removeIf([id](const Listener &l) { return l.id == id; });
}

void notifyFirmConfigLoaded()
{
    // Iterates over a copy, since a listener may change the list while it runs.
    const QList<Listener> current = listeners();
    for (const Listener &l : current) {
        if (l.call)
            l.call();
    }
}

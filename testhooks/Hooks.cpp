#include "testhooks/Hooks.h"

#include <QCoreApplication>

namespace testhooks {

namespace {

// What StartHooks asked for, for the start routine that the application calls as it is made.
Environment g_hooks;

void StartAskedHooks()
{
    if (!g_hooks.uiMapFile.isEmpty())
        StartUiMap(g_hooks.uiMapFile);
    if (!g_hooks.startLogFile.isEmpty())
        StartStartLog(g_hooks.startLogFile);
}

} // namespace

void StartHooks(const Environment &env)
{
    if (env.uiMapFile.isEmpty() && env.startLogFile.isEmpty())
        return;
    g_hooks = env;
    qAddPreRoutine(&StartAskedHooks);
}

} // namespace testhooks

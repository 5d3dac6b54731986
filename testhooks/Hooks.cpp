#include "testhooks/Hooks.h"

#include <QCoreApplication>

namespace testhooks {

namespace {

// What the environment asked for, for the start routine that the application calls as it is
// made.
QString g_uiMapFile;
QString g_startLogFile;

void StartAskedHooks()
{
    if (!g_uiMapFile.isEmpty())
        StartUiMap(g_uiMapFile);
    if (!g_startLogFile.isEmpty())
        StartStartLog(g_startLogFile);
}

} // namespace

void StartHooks()
{
    g_uiMapFile = qEnvironmentVariable("TARV_UI_MAP");
    g_startLogFile = qEnvironmentVariable("TARV_START_LOG");
    if (g_uiMapFile.isEmpty() && g_startLogFile.isEmpty())
        return;
    qAddPreRoutine(&StartAskedHooks);
}

} // namespace testhooks

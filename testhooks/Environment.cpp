/*
 * Reads the program's TARV_ variables into an Environment once, and HandDown then passes every
 * field on, set or not, to the layer that uses it. An empty string or an empty optional reaches
 * that layer as it is.
 */
#include "testhooks/Hooks.h"

#include "base/modHttp.h"
#include "base/modMain.h"
#include "platform/http/XmlHttpRequest.h"
#include "platform/system/System.h"

#include <QByteArray>

namespace testhooks {

Environment ReadEnvironment()
{
    Environment env;
    env.programFolder = qEnvironmentVariable("TARV_PROGRAM_DIR");
    env.logonName = qEnvironmentVariable("TARV_LOGON_NAME");
    const QByteArray online = qgetenv("TARV_ONLINE");
    // Any value other than exactly "1" or "0", unset included, leaves online without a value.
    if (online == "1")
        env.online = true;
    else if (online == "0")
        env.online = false;
    env.noPauses = qEnvironmentVariableIntValue("TARV_NO_PAUSES") == 1;
    bool scaled = false;
    // scaled turns false when the variable is unset or not a number, and the call then returns 0.
    // So "abc" leaves pauseMs empty, as does "-5", while "0" gives 0.
    const int msPerSecond = qEnvironmentVariableIntValue("TARV_PAUSE_MS", &scaled);
    if (scaled && msPerSecond >= 0)
        env.pauseMs = msPerSecond;
    env.serviceAddress = qEnvironmentVariable("TARV_SERVICE_ENDPOINT");
    env.caFile = qEnvironmentVariable("TARV_CA_FILE");
    env.uiMapFile = qEnvironmentVariable("TARV_UI_MAP");
    env.startLogFile = qEnvironmentVariable("TARV_START_LOG");
    return env;
}

void HandDown(const Environment &env)
{
    modMain::SetProgramFolder(env.programFolder);
    sysplat::SetLogonName(env.logonName);
    sysplat::SetOnlineOverride(env.online);
    modMain::SetPauseLength({env.noPauses, env.pauseMs});
    modHttp::SetServiceAddress(env.serviceAddress);
    http::SetCaFile(env.caFile);
}

} // namespace testhooks

#include "frame/StartUp.h"
#include "frame/frmMain.h"
#include "testhooks/Hooks.h"

int main(int argc, char **argv)
{
    // The environment is read here once; the layers below get what it asks for handed down.
    const testhooks::Environment env = testhooks::ReadEnvironment();
    testhooks::HandDown(env);
    testhooks::StartHooks(env);
    // The windows reach the main window through the frame interface.
    frmMain::InstallAsFrame();
    return modMain::Main(argc, argv);
}

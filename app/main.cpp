#include "frame/StartUp.h"
#include "frame/frmMain.h"
#include "testhooks/Hooks.h"

int main(int argc, char **argv)
{
    // The window map and the start log, when the environment asks for them.
    testhooks::StartHooks();
    // The windows reach the main window through the frame interface.
    frmMain::InstallAsFrame();
    return modMain::Main(argc, argv);
}

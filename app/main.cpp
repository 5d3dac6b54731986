#include "frame/StartUp.h"
#include "frame/frmMain.h"

int main(int argc, char **argv)
{
    // The windows reach the main window through the frame interface.
    frmMain::InstallAsFrame();
    return modMain::Main(argc, argv);
}

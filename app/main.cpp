#include "base/modMain.h"
#include "frame/StartUp.h"

int main(int argc, char **argv)
{
    return modMain::Main(argc, argv);
}

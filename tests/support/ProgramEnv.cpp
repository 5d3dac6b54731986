/*
 * Changes a variable of this process's environment, then hands the whole environment, read again,
 * to the program's layers.
 */
#include "tests/support/TestEnv.h"

#include "testhooks/Hooks.h"

namespace testenv {

void PutEnv(const char *name, const QByteArray &value)
{
    qputenv(name, value);
    testhooks::HandDown(testhooks::ReadEnvironment());
}

void UnsetEnv(const char *name)
{
    qunsetenv(name);
    testhooks::HandDown(testhooks::ReadEnvironment());
}

} // namespace testenv

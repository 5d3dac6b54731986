#pragma once
// The hooks that tests and scripts watch the running program through; main() starts them.
// README.md beside this file lists them and who uses them.
#include <QString>

namespace testhooks {

// Starts the window map (TARV_UI_MAP) and the start log (TARV_START_LOG) that the environment
// asks for as soon as the application is made (at once when it already is). Nothing starts
// without them.
void StartHooks();

// The window map rewritten into file four times a second (UiMap.h), and the start log
// appended to file (StartTimes.cpp); both need the application made.
void StartUiMap(const QString &file);
void StartStartLog(const QString &file);

} // namespace testhooks

#pragma once
// What the program reads of its environment, read once as it starts (app/main.cpp) and handed
// down to the layers below, which never read the environment themselves; and the hooks that
// tests and scripts watch the running program through. README.md beside this file lists each
// variable, what it does and who sets it.
#include <QString>

#include <optional>

namespace testhooks {

struct Environment {
    QString programFolder;          // TARV_PROGRAM_DIR
    QString logonName;              // TARV_LOGON_NAME
    std::optional<bool> online;     // TARV_ONLINE: 1 or 0
    bool noPauses = false;          // TARV_NO_PAUSES=1
    std::optional<int> pauseMs;     // TARV_PAUSE_MS
    QString serviceAddress;         // TARV_SERVICE_ENDPOINT
    QString caFile;                 // TARV_CA_FILE
    QString uiMapFile;              // TARV_UI_MAP
    QString startLogFile;           // TARV_START_LOG
};

// The variables as the process's environment holds them now.
Environment ReadEnvironment();

// Sets what env asks for into the layers that use it: the program folder, the logon name, the
// connection state, the length of the designed pauses, the service's address and the
// certificate authority file. What env leaves unset is as the layers have it without a setting.
void HandDown(const Environment &env);

// Starts the window map (TARV_UI_MAP) and the start log (TARV_START_LOG) that env asks for as
// soon as the application is made (at once when it already is). Nothing starts without them.
void StartHooks(const Environment &env);

// The window map rewritten into file four times a second (UiMap.h), and the start log
// appended to file (StartTimes.cpp); both need the application made.
void StartUiMap(const QString &file);
void StartStartLog(const QString &file);

} // namespace testhooks

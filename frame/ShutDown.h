#pragma once
// The end of the program (namespace modMain): settling the live timers with the person,
// handing them over to the next run, closing the windows and the database, and compacting
// the database file (modDBchr::CompactDatabaseFile).
#include <QString>
#include <functional>

namespace modMain {

// Ends the program. With askSave the person is asked about stopped timers whose last segment
// is not saved yet (string 85: Yes, No, Cancel) and, when some timers could not be stored,
// whether to close anyway (string 74: Yes, No). Without askSave (the tray menu, the end of the
// desktop session, a termination signal) nobody is asked: the timers are parked for the next
// run all the same and the program closes. Returns to the caller only when the person chose
// to go on working; otherwise the process ends inside this call.
void ShutDown(bool askSave);

// What ends the process once everything is stored and closed. Tests put their own function
// here (it then returns, and so does ShutDown); an empty function gives the default back,
// which ends the process with exit code 0.
void SetEndProcess(std::function<void()> endProcess);

// Makes the end of the desktop session (log-out, shutdown of the machine), SIGTERM and SIGHUP
// run ShutDown without questions, so that the timers are handed over and the database is
// compacted as at a normal exit. Call once, after the application object is made.
void InstallSessionEndHandlers();

} // namespace modMain

#pragma once
// The entry of the program and its start-up (namespace modMain).
#include <QString>
#include <cstdint>

namespace modMain {

// Entry of the program: makes the application and runs the start-up.
int Main(int argc, char **argv);

// How a start ended: the program runs on with a window, or it told the person why it cannot
// use the folder's database (held by another copy, read-only, unreadable, a full disk, ...) and
// changed nothing; the program then ends.
enum class StartOutcome { Running, Refused };
StartOutcome StartUp();

// Whether this process holds the lock beside the database in the program folder, taking it
// when it is free. Only the holder opens, sets aside or compacts the folder's database.
bool HoldsProgramFolder();
// What a later start of the program asks of this one: the main window comes back from the
// taskbar (or the tray) and to the front when it is minimised; otherwise it stays as it is.
// The window is the program's own main window, whatever its caption shows at that moment.
void RestoreMainWindow();
// The logon name the system gives (cut at a NUL, at most 255 characters).
QString GetWinUserName();
// Whether the machine is connected to a network, with the connection's flags.
bool IsOnline(int16_t &flags);

} // namespace modMain

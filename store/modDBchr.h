#pragma once
// The database module: the local database file "Tarv.crn", its ten tables, and every query
// and update the windows use. The open database is modMain::DB for the whole run.
#include "base/RowTypes.h"
#include "store/ReferenceDownload.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dao { class TableDef; }
namespace modMain { class Progress; }

namespace modDBchr {

// ======================================================================================
// The database file: creation and opening
// ======================================================================================

// The password of the database file; creation, every opening and the compaction at
// shutdown use it (as ";pwd=" + DBPassword).
inline const QString DBPassword = QStringLiteral("Qw7pz!uHKx!3rtVmd!58");
// The creation locale: general (English) sort order, code page 1252.
inline const QString DBLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");
// The connect string of an opening (and the source of a compaction).
inline QString DBConnect() { return QStringLiteral(";pwd=") + DBPassword; }

// Opens the existing file at path exclusively for reading and writing and sets modMain::DB.
// The steps, in this order: the file opened with the password; the ten tables checked; a
// tblUsers whose logon names are narrower than kLogonNameWidth (the file of an earlier build)
// widened, its rows, indexes and rules kept and nothing else of the file touched (a failure
// there leaves the table as it was and does not fail the opening); the expense amounts that
// an earlier build stored in its locale's number form brought to the one stored form
// (store/ExpenseRead.h, StoreAmountsInOneForm; a failure there leaves those rows as they were
// and does not fail the opening); the database handed to the run.
// Returns 0, or the engine's error number: 3024 when the file does not exist, another number
// (3031 another password, 3343 not a database, 3045 in use, 3049 a database without one of
// the ten tables, ...) for a file that exists but cannot be used. On failure modMain::DB is
// left as it was and *error, when given, describes it ("" after a success).
int32_t OpenDB(const QString &path, QString *error = nullptr);

// Creates the file at path with the ten tables and their indexes and sets modMain::DB to it,
// showing its steps on progress when one is handed in (without one nothing is shown and
// nothing pauses). The database is built as path + ".creating" and takes its name only when
// complete, so that an interrupted creation never leaves a half-built file at path. Returns 0
// when all ten tables stand. On failure it returns the engine's error number, hands the
// description to *error when given ("" after a success), closes and clears
// modMain::DB, removes what it built, hides the progress bar and restores the pointer; the
// program goes on. A file that already stands at path is refused (3204) and left alone.
// When the program starts ending during a step's pause the creation stops there, builds and
// shows nothing more, and returns the store's number for a failure that is not the engine's (3043).
int32_t CreateDB(const QString &path, QString *error = nullptr, modMain::Progress *progress = nullptr);

// One progress step: the progress bar's value (0..100), the caption as the step's main line
// and, unless detail is "", two spaces and detail as its detail line; then a pause of a second
// that lets the end of the program through. Does nothing without a progress.
void ShowProgress(const QString &caption, int16_t value, const QString &detail, modMain::Progress *progress);

// Adds to a table that already stands in the database a required index on one field, named
// after the field, primary (unique) when asked.
void CreateIdx(dao::TableDef &table, const QString &field, bool primary);

} // namespace modDBchr

namespace modDBchr {

// ======================================================================================
// Profiles (tblUsers)
// ======================================================================================

// The most characters of a logon name that a profile keeps (tblUsers.cPCUserName): the
// logon names a system gives, also those of a directory service.
inline constexpr int kLogonNameWidth = 256;

// Whether a profile can be kept under a logon name in the open database: its length in
// characters as the engine counts them, and the most its tblUsers takes (kLogonNameWidth, or
// less in the file of an earlier build that could not be widened).
struct LogonNameRoom {
    int length = 0;
    int width = kLogonNameWidth;
    bool Fits() const { return length >= 1 && length <= width; }
};
LogonNameRoom RoomForLogonName(const QString &logonName);

// The profile procedures return 0 or the engine's error number (3043 for a failure that is
// not the engine's), with its text in *error when given ("" after a success); id is -1 unless
// a profile was found or written.
// id gets the cUsrID of the logon name's profile; -1 when there is none.
int32_t GetUserID(const QString &logonName, int16_t &id, QString *error = nullptr);
// Copies the logon name's profile into the run's profile and gives its cUsrID in id; -1 (and
// the profile untouched) when there is none or it cannot be read whole.
int32_t LoadUserSettings(const QString &logonName, int16_t &id, QString *error = nullptr);
// Writes the run's profile as a new row with the next free id and gives that id in id (the
// caller stores it in CurrentUserID); -1 when the row could not be written or read back, or
// when the ids are used up. Also creates the start-with-the-desktop entry.
int32_t CreateUser(int16_t &id, QString *error = nullptr);
// Number of work categories of the current user; 0 when there are none.
int16_t CountCategs();

// ======================================================================================
// Entry ids
// ======================================================================================

// The highest value of the column in the table (empty names: "tblDaily", "cID"); 0 when the
// table is empty or cannot be read.
double GetLastID(QString table = {}, QString column = {});

} // namespace modDBchr

class QDate;

namespace modDBchr {

// ======================================================================================
// Day deletes and day navigation (tblDaily, tblDailyExp and their comments)
// ======================================================================================
// The deletes work on the current user's rows only, always with the entries' comments, and
// return 0 or the engine's error number, with its description in *error when given ("" after a
// success). A delete happens whole or not at all: when a statement fails, every row and every
// comment stays as it was.

// The entries of one day (a day key yyyymmdd) with their comments.
int32_t DeleteDailyDay(int32_t dayKey, QString *error = nullptr);
int32_t DeleteExpDay(int32_t dayKey, QString *error = nullptr);
// The expenses already accepted by the service (cChk 1) of one day, or of every day for -1,
// with their comments.
int32_t DeleteSyncedExpDay(int32_t dayKey, QString *error = nullptr);
// Every entry of the current user with its comment.
int32_t DeleteAllDaily(QString *error = nullptr);
int32_t DeleteAllExp(QString *error = nullptr);

// The nearest day after (later true) or before the date that has entries of the current user,
// as ShortDateText. When there is none: today's date text when looking later from a day before
// today, else "". Errors give the same.
QString GetNextPrevDailyDate(const QDate &date, bool later);
QString GetNextPrevExpDate(const QDate &date, bool later);

// True when the table (tblDaily or tblDailyExp) holds a row of the current user on that day;
// false also when the database cannot answer.
bool DayHasRecords(int32_t dayKey, const QString &table);

// True when at least one project of the current user allows expenses (cExp not -1); false
// also when the database cannot answer.
bool CountExpenseProjects();

// ======================================================================================
// Comments, names and list fillers
// ======================================================================================
// The windows fill their lists from these (ui/Lists.h). Each gives its rows in order; when the
// database fails part-way it gives the rows read before the failure, and the failure goes to the
// store's log ("tarv.store", store/StoreLog.h). So do the look-ups below that answer "" or
// false when the database cannot answer.

// Ids become text through rowtypes::IdText (base/RowTypes.h), and nowhere else.
using rowtypes::IdText;

// One row of a list: its id and its trimmed name.
struct NamedId {
    rowtypes::RowId id = 0;
    QString name;
};

// The current user's expense categories by name.
std::vector<NamedId> ExpCategRows();
// Every distinct payee of the current user's expenses, trimmed, once, in name order; empty and
// Null payees are left out.
QStringList PayeeNames();
// The days that have entries (or expenses), once each, in day order (day keys). A non-empty
// query replaces the default one; it must return day keys in its first column, ordered.
std::vector<int32_t> DailyDays(const QString &query = QString());
std::vector<int32_t> ExpDays(const QString &query = QString());

// The comment of a time-log entry or an expense, trimmed; "" when there is none.
QString GetDailyComment(double cID);
QString GetExpComment(double cID);
// A task's and an expense category's name by id (whichever user stored it), trimmed; "" when
// there is none.
QString GetTaskName(double cTaskID);
QString GetExpCategName(double cExpID);

// The comment writers store the text exactly as typed (apostrophes too) and return 0 or the
// engine's error number, with its text in *error when given ("" after a success).
// An insert with an empty text stores nothing; an insert for an entry that already has a
// comment changes nothing. An update with an empty text keeps the old comment (the caller
// deletes it instead). Only the named entry's row is ever touched.
int32_t InsertDailyComment(double cID, const QString &text, QString *error = nullptr);
int32_t InsertExpComment(double cID, const QString &text, QString *error = nullptr);
int32_t UpdateDailyComment(double cID, const QString &text, QString *error = nullptr);
int32_t UpdateExpComment(double cID, const QString &text, QString *error = nullptr);
int32_t DeleteDailyComment(double cID, QString *error = nullptr);
int32_t DeleteExpComment(double cID, QString *error = nullptr);

// ======================================================================================
// Reference tables: project tree, look-ups and downloads
// ======================================================================================

// The current user's projects in name order; with expensesOnly only those that take expenses.
std::vector<NamedId> ProjectRows(bool expensesOnly);
// One project's tasks (with expensesOnly only those that take expenses).
std::vector<NamedId> TaskRows(double projID, bool expensesOnly);
// One task's categories (a link to an unknown category gives an empty name).
std::vector<NamedId> TaskCategRows(double taskID);

// A category's and a project's name by id (whichever user stored it), trimmed; "" when none.
QString GetCategName(double cCatID);
QString GetProjectName(double cProjID);
// The project of one of the current user's tasks; 0 when there is none.
double GetTaskProjectID(double cTaskID);

// The download upserts and the writing of a whole download: store/ReferenceDownload.h.

} // namespace modDBchr

#include "store/modDBchr_Daily.h"
#include "store/modDBchr_Synch.h"
#include "store/modDBchr_Cal.h"
#include "store/modDBchr_Exp.h"

// The timers window's entries and parked timers.
#include "store/modDBchr_Timers.h"
#include "store/modDBchr_Compaction.h"

// The profile rows of tblUsers: look-up by logon name, load into the run's profile, creation.
#include "store/modDBchr.h"

#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/StoreUtil.h"

#include <cmath>
#include <stdexcept>

using namespace modMain;

namespace modDBchr {

namespace {


// Parses the value's text, so " 12 " reads as 12. It throws ErrTypeConversion for a Null or
// non-numeric text, a non-finite number, or one outside -32768 to 32767. Fractions in range round
// half away from zero, so 2.5 gives 3 and -2.5 gives -3.
int16_t ToInt16(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < -32768.0 || d > 32767.0)
        throw dao::DaoError(dao::ErrTypeConversion, QStringLiteral("Type mismatch"));
    return static_cast<int16_t>(std::lround(d));
}

// The same parse without a range check; a Null field also fails here.
double ToDouble(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw dao::DaoError(dao::ErrTypeConversion, QStringLiteral("Type mismatch"));
    return d;
}

} // namespace

int detail::LogonNameWidth(dao::Database &db)
{
    const std::unique_ptr<dao::TableDef> users = db.ReadTableDef(QStringLiteral("tblUsers"));
    // The first field named cPCUserName, in any letter case, decides: its Size when it is Text,
    // else 0.
    for (const dao::Field &f : users->Fields())
        if (f.Name.compare(QLatin1String("cPCUserName"), Qt::CaseInsensitive) == 0)
            return f.Type == dao::dbText ? f.Size : 0;
    return 0;
}

LogonNameRoom RoomForLogonName(const QString &logonName)
{
    LogonNameRoom room;
    // The engine counts characters, not the UTF-16 units of the text.
    room.length = int(logonName.toUcs4().size());
    // length is set before the read, and width keeps its default unless a positive width was read;
    // a failure is logged and changes neither.
    detail::Quietly("the width of the logon names", [&] {
        // Without a handle the body ends as a success, so nothing is logged.
        if (!DB)
            return;
        if (const int width = detail::LogonNameWidth(*DB); width > 0)
            room.width = width;
    });
    return room;
}

int32_t GetUserID(const QString &logonName, int16_t &id, QString *error)
{
    id = -1;
    int16_t found = -1;
    const int32_t err = detail::Guarded(error, [&] {
        std::unique_ptr<dao::Recordset> rs;
        detail::CloseOnExit guard{rs};
        rs = detail::OpenDatabase().OpenRecordset(QStringLiteral("SELECT cUsrID FROM tblUsers WHERE cPCUserName = ?"),
                                                  dao::dbOpenDefault, {logonName});
        if (rs->RecordCount() != 0) {
            // When several rows share the logon name, the first one read gives the id.
            rs->MoveFirst();
            found = ToInt16(rs->Value(0));
        }
    });
    // id leaves -1 only on success: an unknown logon name answers 0 with id -1, and a failure
    // keeps -1 even after a row was read.
    if (err == 0)
        id = found;
    return err;
}

int32_t LoadUserSettings(const QString &logonName, int16_t &id, QString *error)
{
    id = -1;
    return detail::Guarded(error, [&] {
        std::unique_ptr<dao::Recordset> rs;
        detail::CloseOnExit guard{rs};
        rs = detail::OpenDatabase().OpenRecordset(QStringLiteral("SELECT * FROM tblUsers WHERE cPCUserName = ?"),
                                                  dao::dbOpenDefault, {logonName});
        // No profile for the logon name answers 0 with id -1 and leaves the run's profile
        // untouched.
        if (rs->RecordCount() == 0)
            return;
        rs->MoveFirst();
        // The whole row is read before any of it reaches the run's profile: a row that cannot
        // be read whole leaves the profile as it was.
        const int16_t stored = ToInt16(rs->Value(0));
        const QString pcUserName = rs->Value(1).toString();
        const QString storedUserName = rs->Value(2).toString();
        const QString storedPassword = rs->Value(3).toString();
        const QString fullName = rs->Value(4).toString();
        const int16_t langId = ToInt16(rs->Value(5));
        const double dayStart = ToDouble(rs->Value(6));
        const double dayEnd = ToDouble(rs->Value(7));
        const int16_t autoStart = ToInt16(rs->Value(8));
        const int16_t autoSynch = ToInt16(rs->Value(9));
        const int16_t autoCheck = ToInt16(rs->Value(10));
        const int16_t balloons = ToInt16(rs->Value(11));
        const int16_t keyCode = ToInt16(rs->Value(12));
        const int16_t keyMask = ToInt16(rs->Value(13));
        const int16_t timeOut = ToInt16(rs->Value(14));
        CurrentUserID = stored;
        PCUserName = pcUserName;
        StoredUserName = storedUserName;
        StoredPassword = storedPassword;
        UserFullName = fullName;
        LangID = langId;
        WorkDayStart = dayStart;
        WorkDayEnd = dayEnd;
        AutoStart = autoStart;
        AutoSynch = autoSynch;
        AutoCheck = autoCheck;
        ShowBalloons = balloons;
        HotKeyCode = keyCode;
        HotKeyMask = keyMask;
        TimeOut = timeOut;
        id = stored;
    });
}

int32_t CreateUser(int16_t &id, QString *error)
{
    id = -1;
    return detail::Guarded(error, [&] {
        dao::Database &db = detail::OpenDatabase();
        // The new id is one past the highest stored cUsrID, rounded. With an empty table, or a
        // read GetLastID answered with 0, it is 1; after 41 it is 42.
        const double next = std::round(GetLastID(QStringLiteral("tblUsers"), QStringLiteral("cUsrID"))) + 1.0;
        // Ids are 16-bit: past the last one no profile can be made.
        if (next > 32767.0)
            throw std::runtime_error("No profile id is left.");
        const int16_t newId = static_cast<int16_t>(next);
        // The hot key code and mask go in as text and the other numbers as integers; an empty user
        // name or password becomes Null, and the full name is cut to 60 characters.
        db.Execute(QStringLiteral("INSERT INTO tblUsers (cUsrID, cPCUserName, cUserName, "
                                  "cPassw, cFullName, cLangID, cTimeStart, cTimeEnd, cAutoStart, "
                                  "cAutoSynch, cAutoCheck, cBalloons, cKey, cMask, cTimeOut) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   dao::dbFailOnError,
                   {int(newId), PCUserName, detail::NullIfEmpty(StoredUserName), detail::NullIfEmpty(StoredPassword),
                    detail::NameValue(UserFullName, 60), int(LangID), WorkDayStart, WorkDayEnd, int(AutoStart),
                    int(AutoSynch), int(AutoCheck), int(ShowBalloons), QString::number(HotKeyCode),
                    QString::number(HotKeyMask), int(TimeOut)});
        std::unique_ptr<dao::Recordset> rs;
        detail::CloseOnExit guard{rs};
        // The new row is read back by its id, so an insert that left no row ends as a failure
        // rather than a success.
        rs = db.OpenRecordset(QStringLiteral("Select *  from tblUsers where cUsrID = ") + QString::number(newId));
        if (rs->RecordCount() == 0)
            throw std::runtime_error("The new profile could not be read back.");
        // The desktop starts the program for a profile that asks for it; a profile that does
        // not leaves the desktop's entries as they are.
        if (AutoStart == 1)
            SetStartupShortcut(true);
        // id is set last, so any failure above leaves it at -1.
        id = newId;
    });
}

int16_t CountCategs()
{
    int16_t result = 0;
    detail::Quietly("counting the categories", [&] {
        // Without a handle the count is 0 and nothing is logged.
        if (!DB)
            return;
        std::unique_ptr<dao::Recordset> rs;
        detail::CloseOnExit guard{rs};
        rs = DB->OpenRecordset(QStringLiteral("SELECT cCatID FROM tblCategs WHERE cUsrID = ") +
                               QString::number(CurrentUserID));
        // No category is no failure.
        if (rs->RecordCount() != 0) {
            // MoveLast comes before RecordCount so that the count covers every row, not only the
            // rows the set has reached.
            rs->MoveLast();
            result = static_cast<int16_t>(rs->RecordCount());
        }
    });
    return result;
}

double GetLastID(QString table, QString column)
{
    // Empty names fall back to tblDaily and cID. Both names are pasted into the SQL text, so they
    // must name a table and a column of this database.
    if (table.isEmpty())
        table = QStringLiteral("tblDaily");
    if (column.isEmpty())
        column = QStringLiteral("cID");
    double result = 0;
    const bool read = detail::Quietly("the last id of a table", [&] {
        if (!DB)
            return;
        std::unique_ptr<dao::Recordset> rs;
        detail::CloseOnExit guard{rs};
        rs = DB->OpenRecordset(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                               QStringLiteral(" ORDER BY ") + column);
        // An empty table is no failure: its last id is 0.
        if (rs->RecordCount() != 0) {
            // The last row in ascending order of the column gives the highest id.
            rs->MoveLast();
            result = rs->Value(0).toDouble();
        }
    });
    // A logged failure answers 0, the same as an empty table or a missing handle.
    return read ? result : 0;
}

} // namespace modDBchr

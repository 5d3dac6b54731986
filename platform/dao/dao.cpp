// The database engine over SQLCipher. See dao.h for what it promises.
#include "platform/dao/dao.h"
#include "platform/dao/DaoLog.h"

#include "platform/fs/FileSystem.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <sys/statvfs.h>
#include <unistd.h>

namespace dao {

// Database and every record set it opens share this connection. Database::Close sets db to null,
// so a record set still holding it fails in Handle with ErrClosed.
struct Connection {
    sqlite3 *db = nullptr;
    QString path;
};

namespace {

// ---- small helpers -------------------------------------------------------------------------

[[noreturn]] void Fail(int number, const QString &description)
{
    throw DaoError(number, description);
}

QString Quote(const QString &ident)
{
    // Embedded double quotes are doubled: a"b becomes "a""b", always a single identifier.
    QString s = ident;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString Literal(const QString &text)
{
    // Embedded single quotes are doubled: O'Neil becomes 'O''Neil'.
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Finalizes its statement on every way out.
struct Stmt {
    sqlite3_stmt *s = nullptr;
    Stmt() = default;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    // Finalizing a null statement does nothing, so a Stmt whose preparation failed can still be
    // destroyed.
    ~Stmt() { sqlite3_finalize(s); }
};

// The value of "pwd=" in an engine connect or locale string ("" when none).
QString PasswordOf(const QString &text, bool *present = nullptr)
{
    if (present)
        *present = false;
    // The text is split at ';', and the key is matched without regard to case. For "uid=x;PWD=abc"
    // the result is "abc". Only the first pwd= entry counts, and a value cannot hold a ';'. An
    // entry with nothing after "pwd=" still sets present to true.
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1String("pwd="), Qt::CaseInsensitive)) {
            if (present)
                *present = true;
            return part.mid(4);
        }
    }
    return {};
}

bool IsRuleViolation(int number)
{
    // These are the failures Execute passes over in silence when the caller did not ask for
    // dbFailOnError.
    switch (number) {
    case ErrDuplicateKey:
    case ErrNullInRequired:
    case ErrZeroLength:
    case ErrTextTooLong:
    case ErrNumericOverflow:
    case ErrTypeConversion:
        return true;
    default:
        return false;
    }
}

// The engine's error for a rule named in a constraint or trigger message "dao:<rule>:<where>".
DaoError RuleError(const QString &rule, const QString &where)
{
    // The rule names are the ones ColumnDdl's checks and BuildIndex's triggers carry. Any other
    // name, "null" included, falls to the required-field error below.
    if (rule == QLatin1String("zls"))
        return DaoError(ErrZeroLength, QStringLiteral("Field '%1' cannot be a zero-length string.").arg(where));
    if (rule == QLatin1String("size"))
        return DaoError(ErrTextTooLong,
                        QStringLiteral("The field '%1' is too small to accept the amount of data you "
                                       "attempted to add. Try inserting or pasting less data.")
                            .arg(where));
    if (rule == QLatin1String("range"))
        return DaoError(ErrNumericOverflow, QStringLiteral("Numeric field overflow in '%1'.").arg(where));
    if (rule == QLatin1String("type"))
        return DaoError(ErrTypeConversion, QStringLiteral("Data type conversion error in '%1'.").arg(where));
    return DaoError(ErrNullInRequired,
                    QStringLiteral("The field '%1' cannot contain a Null value because the Required "
                                   "property for this field is set to True. Enter a value in this field.")
                        .arg(where));
}

// Whether the disk that holds folder has no free file entry, or less than bytes of room left
// for this process.
bool NoRoomOnDisk(const QByteArray &folder, unsigned long long bytes)
{
    struct statvfs vfs {};
    // When statvfs fails, the disk counts as having room, so an unknown disk never causes a
    // refusal.
    if (::statvfs(folder.constData(), &vfs) != 0)
        return false;
    // A file system that keeps no count of its file entries (btrfs) says 0 of 0.
    if (vfs.f_files > 0 && vfs.f_favail == 0)
        return true;
    // With 10 free blocks of 4096 bytes there are 40960 bytes left, so a request of 40961 bytes
    // reports no room. A zero block count means no figure, and no refusal.
    return vfs.f_blocks > 0 && static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < bytes;
}

// Why the system refused the engine a file, read from the error number the engine saw and, as
// that number may have been overwritten by a later call, from the file, its folder and its disk
// as they stand: 0 when none of these explains it.
int FileTrouble(const QString &path, int sysErrno, bool full)
{
    // Without a path, only the engine's own full-disk flag can explain the failure.
    if (path.isEmpty())
        return full ? ErrDiskFull : 0;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // A full disk or quota, as seen by the engine or the system, comes before every other check.
    if (full || sysErrno == ENOSPC || sysErrno == EDQUOT)
        return ErrDiskFull;
    const bool exists = ::access(file.constData(), F_OK) == 0;
    // An existing file that may not be read is a permission failure. It comes before the read-only
    // checks, because a read-only answer would send the person to the wrong fix.
    if (exists && ::access(file.constData(), R_OK) != 0)
        return ErrNoPermission;
    // Asking for 1 byte only tests whether there is any room, or any free file entry, at all.
    if (NoRoomOnDisk(folder, 1))
        return ErrDiskFull;
    // A read-only file system, a file that may not be written, or a folder without write and
    // search rights all count as read-only. The folder rights are needed to create the journal
    // beside the file.
    if (sysErrno == EROFS || (exists && ::access(file.constData(), W_OK) != 0)
        || ::access(folder.constData(), W_OK | X_OK) != 0)
        return ErrReadOnly;
    return 0;
}

QString TroubleText(int number, const QString &path)
{
    switch (number) {
    case ErrDiskFull:
        return QStringLiteral("Not enough space on disk.");
    case ErrNoPermission:
        return QStringLiteral("The database engine cannot open the file '%1'. You need permission to view its data.").arg(path);
    default:
        return QStringLiteral("Cannot update. Database or object is read-only (%1).").arg(path);
    }
}

// Turns an SQLite failure into the engine's error.
DaoError ErrorOf(sqlite3 *db, int rc, const QString &path = {})
{
    // With a handle, the connection's own message is used; without one, the generic text for the
    // code.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Connect turns on extended result codes, so the low byte gives the primary code: for example,
    // SQLITE_IOERR_WRITE, 778, becomes 778 & 0xff = 10, SQLITE_IOERR.
    const int primary = rc & 0xff;
    // From "CHECK constraint failed: dao:size:Log.Note", the rule is "size" and the place
    // "Log.Note". The place ends at the first whitespace.
    static const QRegularExpression ruleRx(QStringLiteral("dao:(\\w+):(\\S+)"));
    // A file the system refused: the cause decides what the person can do about it, so a full
    // disk, a file or folder that may not be written and a file that may not be read each have
    // their number, whichever step of the engine met them (the file, or the journal beside it).
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_FULL
        || primary == SQLITE_PERM) {
        // The file's situation is asked first; a result of 0 lets the code fall through to the
        // general mapping below.
        if (const int number = FileTrouble(path, db ? sqlite3_system_errno(db) : 0, primary == SQLITE_FULL))
            return DaoError(number, TroubleText(number, path));
        // A read-only code with no cause found on disk still becomes ErrReadOnly, not the
        // permission error in the switch.
        if (primary == SQLITE_READONLY)
            return DaoError(ErrReadOnly, TroubleText(ErrReadOnly, path));
    }
    switch (primary) {
    case SQLITE_CONSTRAINT: {
        const auto m = ruleRx.match(msg);
        if (m.hasMatch())
            return RuleError(m.captured(1), m.captured(2));
        // From "UNIQUE constraint failed: Log.Id", the text after ": " gives "Log.Id" for the
        // message.
        if (msg.contains(QLatin1String("UNIQUE")) || msg.contains(QLatin1String("PRIMARY KEY"))) {
            const QString where = msg.section(QLatin1String(": "), 1);
            return DaoError(ErrDuplicateKey,
                            QStringLiteral("The changes you requested to the table were not successful "
                                           "because they would create duplicate values in the index, "
                                           "primary key, or relationship (%1).")
                                .arg(where));
        }
        // A NOT NULL column gives the same required-field error as the triggers BuildIndex
        // creates.
        if (msg.contains(QLatin1String("NOT NULL")))
            return RuleError(QStringLiteral("null"), msg.section(QLatin1String(": "), 1));
        // Any other constraint keeps the engine's raw message under ErrInvalidOperation.
        return DaoError(ErrInvalidOperation, msg);
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Busy or locked means another connection holds the file, for instance the exclusive lock
        // that Connect takes.
        return DaoError(ErrFileInUse, QStringLiteral("Could not use '%1'; file already in use.").arg(path));
    case SQLITE_NOTADB:
        return DaoError(ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    case SQLITE_CORRUPT:
        return DaoError(ErrCorrupt, QStringLiteral("Cannot open database '%1'. The file may be corrupt.").arg(path));
    case SQLITE_FULL:
        return DaoError(ErrDiskFull, QStringLiteral("Not enough space on disk."));
    case SQLITE_IOERR:
        return DaoError(ErrDiskError, QStringLiteral("Disk or network error (%1).").arg(msg));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DaoError(ErrNoPermission,
                        QStringLiteral("The database engine cannot open the file '%1'. It is already "
                                       "opened exclusively by another user, or you need permission "
                                       "to view its data.")
                            .arg(path));
    case SQLITE_CANTOPEN:
        return DaoError(ErrInvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
    case SQLITE_MISMATCH:
        return DaoError(ErrTypeConversion, QStringLiteral("Data type conversion error."));
    case SQLITE_TOOBIG:
        return DaoError(ErrTextTooLong, QStringLiteral("The field is too small to accept the amount of data you attempted to add."));
    case SQLITE_RANGE:
        return DaoError(ErrTooFewParameters, QStringLiteral("Too few parameters (%1).").arg(msg));
    default:
        break;
    }
    // The text checks below run only for codes the switch did not map, such as a plain
    // SQLITE_ERROR from preparing a statement.
    if (msg.startsWith(QLatin1String("no such table")))
        return DaoError(ErrTableNotFound,
                        QStringLiteral("The database engine cannot find the input table or query '%1'.")
                            .arg(msg.section(QLatin1String(": "), 1)));
    // From "table Log has no column named Foo", the text after "named " gives "Foo".
    if (msg.contains(QLatin1String("has no column named")))
        return DaoError(ErrUnknownFieldName,
                        QStringLiteral("The statement contains the following unknown field name: '%1'.")
                            .arg(msg.section(QLatin1String("named "), 1)));
    // An unknown name in a query, for example "no such column: Foo", is reported as a missing
    // parameter.
    if (msg.startsWith(QLatin1String("no such column")))
        return DaoError(ErrTooFewParameters,
                        QStringLiteral("Too few parameters. Unknown name '%1'.").arg(msg.section(QLatin1String(": "), 1)));
    // Anything left is reported as a syntax error, with the engine's message attached.
    return DaoError(ErrSyntax, QStringLiteral("Syntax error in query expression (%1).").arg(msg));
}

sqlite3 *Handle(const std::shared_ptr<Connection> &conn)
{
    // A missing connection and a closed one both give ErrClosed.
    if (!conn || !conn->db)
        Fail(ErrClosed, QStringLiteral("Object invalid or no longer set."));
    return conn->db;
}

void ExecRaw(sqlite3 *db, const char *sql, const QString &path)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ErrorOf(db, rc, path);
}

// Prepares exactly one statement; text after it (other than a closing ';') is refused.
void Prepare(sqlite3 *db, const QString &sql, Stmt &st, const QString &path)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // The text is passed with its byte length. tail points inside utf8, which lives to the end of
    // this function.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.s, &tail);
    if (rc != SQLITE_OK)
        throw ErrorOf(db, rc, path);
    // Text with no statement in it, only spaces or a comment, prepares without error to a null
    // statement and is refused with 3129.
    if (!st.s)
        Fail(3129, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', "
                                  "'SELECT', or 'UPDATE'."));
    QString rest = tail ? QString::fromUtf8(tail).trimmed() : QString();
    while (rest.startsWith(QLatin1Char(';')))
        rest = rest.mid(1).trimmed();
    // "SELECT 1;;" is accepted, while "SELECT 1; SELECT 2" is refused, so a caller's text can
    // never run a second statement.
    if (!rest.isEmpty())
        Fail(ErrTrailingText, QStringLiteral("Characters found after end of SQL statement."));
}

void BindValue(sqlite3_stmt *s, int i, const QVariant &v)
{
    // An invalid or null variant is bound as SQL NULL.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Every integer type, bool included, is bound as a 64-bit integer: true becomes 1.
        sqlite3_bind_int64(s, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, since b dies when this function
        // returns.
        sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString t = v.toString();
        // Text is bound as UTF-16 with its byte length, two bytes per QString unit, copied for the
        // same reason.
        sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    }
}

void BindAll(sqlite3_stmt *s, const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(s);
    // Too many parameters are refused under the same number as too few.
    if (expected != params.size())
        Fail(ErrTooFewParameters,
             QStringLiteral("Wrong number of parameters. Expected %1, given %2.").arg(expected).arg(params.size()));
    for (int i = 0; i < expected; ++i)
        BindValue(s, i + 1, params[i]);
}

QVariant ColumnValue(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        // Integers come back as qlonglong, whatever the declared column type.
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
        const void *p = sqlite3_column_text16(s, i);
        const int bytes = sqlite3_column_bytes16(s, i);
        // The byte count halved gives the number of UTF-16 units.
        return QVariant(QString::fromUtf16(static_cast<const char16_t *>(p), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s, i)));
    }
    default:
        // SQL NULL becomes an invalid QVariant, which BindValue binds back as NULL.
        return QVariant();
    }
}

// The engine type number and size of a declared column type such as DAO10_TEXT(60).
bool ParseDeclType(const QString &decl, int &type, int &size)
{
    // "DAO10_TEXT(60)" gives type 10 and size 60, "DAO7_DOUBLE" gives 7 and 0, and "INTEGER" does
    // not match, so the result is false.
    static const QRegularExpression rx(QStringLiteral("^DAO(\\d+)_\\w+(?:\\s*\\(\\s*(\\d+)\\s*\\))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(decl.trimmed());
    if (!m.hasMatch())
        return false;
    type = m.captured(1).toInt();
    size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    return true;
}

QString DeclType(const Field &f)
{
    // Only these five types have a declaration. For any other, the result is empty, which
    // AppendField refuses.
    switch (f.Type) {
    case dbByte: return QStringLiteral("DAO2_TINYINT");
    case dbInteger: return QStringLiteral("DAO3_SMALLINT");
    case dbDouble: return QStringLiteral("DAO7_DOUBLE");
    case dbText: return QStringLiteral("DAO10_TEXT(%1)").arg(f.Size);
    case dbMemo: return QStringLiteral("DAO12_LONGTEXT");
    default: return {};
    }
}

// One column of CREATE TABLE with the checks that hold the engine's rules.
QString ColumnDdl(const QString &table, const Field &f)
{
    const QString c = Quote(f.Name);
    const QString where = table + QLatin1Char('.') + f.Name;
    auto check = [&](const char *rule, const QString &expr) {
        // Each check is named "dao:<rule>:<table>.<field>", which is what ErrorOf's pattern reads
        // back. For table Log and text field Note of size 60: CONSTRAINT "dao:size:Log.Note" CHECK
        // (length("Note") <= 60).
        return QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(Quote(QStringLiteral("dao:%1:%2").arg(QLatin1String(rule), where)), expr);
    };
    QString ddl = c + QLatin1Char(' ') + DeclType(f);
    switch (f.Type) {
    // A check sees the value before the column's affinity converts it: digits in a text
    // and a whole number in a real become integers in the column and pass; "abc" does not.
    case dbByte:
    case dbInteger:
        ddl += check("type", QStringLiteral("%1 IS NULL OR (typeof(%1) <> 'blob' AND %1 = CAST(%1 AS INTEGER))").arg(c));
        // The range check makes 300 in a Byte fail "range", giving ErrNumericOverflow, and -40000
        // in an Integer fails the same way.
        ddl += check("range", f.Type == dbByte ? QStringLiteral("%1 BETWEEN 0 AND 255").arg(c)
                                               : QStringLiteral("%1 BETWEEN -32768 AND 32767").arg(c));
        break;
    case dbDouble:
        // A real column takes any value that reads as the same real, so "2.5" and 3 pass, and a
        // blob or "abc" does not.
        ddl += check("type", QStringLiteral("%1 IS NULL OR (typeof(%1) <> 'blob' AND %1 = CAST(%1 AS REAL))").arg(c));
        break;
    case dbText:
    case dbMemo:
        // NOCASE makes comparisons, and indexes on the column, ignore the case of ASCII letters.
        ddl += QStringLiteral(" COLLATE NOCASE");
        ddl += check("type", QStringLiteral("typeof(%1) <> 'blob'").arg(c));
        // An empty string is refused, but NULL passes, since a check that evaluates to NULL does
        // not fail.
        ddl += check("zls", QStringLiteral("%1 <> ''").arg(c));
        if (f.Type == dbText)
            ddl += check("size", QStringLiteral("length(%1) <= %2").arg(c).arg(f.Size));
        break;
    }
    return ddl;
}

QString RequiredTriggerName(const QString &table, const QString &index, const QString &field, const char *when)
{
    // For example, "Log.ByDate.When.required_insert". ReadTableDef looks for this same name to
    // learn whether an index is required.
    return QStringLiteral("%1.%2.%3.required_%4").arg(table, index, field, QLatin1String(when));
}

QString SqlIndexName(const QString &table, const QString &index)
{
    // Index names are prefixed with their table, "Log.ByDate", since SQLite index names are shared
    // by the whole database. ReadTableDef strips the prefix again.
    return table + QLatin1Char('.') + index;
}

bool TableExists(sqlite3 *db, const QString &name, const QString &path)
{
    Stmt st;
    // Names are matched without regard to case, as the engine's table names are.
    Prepare(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), st, path);
    BindAll(st.s, {name});
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw ErrorOf(db, rc, path);
    return rc == SQLITE_ROW;
}

// Decides between "another password" and "not a database of this engine" for a file that
// SQLCipher could not read. An encrypted file is whole pages of random-looking bytes; a plain
// SQLite file or any other file is not ours.
DaoError NotReadable(const QString &path)
{
    // Only the first 16 bytes are read; a file that cannot be opened is judged by its size alone.
    QFile f(path);
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(16);
    const qint64 size = QFileInfo(path).size();
    const bool plainSqlite = head.startsWith(QByteArray("SQLite format 3", 15));
    // A plain SQLite file starts with "SQLite format 3". A 4096-byte file without that header is
    // taken as encrypted under another password, while a 1000-byte text file is not a database.
    if (!plainSqlite && size >= 1024 && size % 512 == 0)
        return DaoError(ErrBadPassword, QStringLiteral("Not a valid password."));
    return DaoError(ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

// The write-ahead log's header, and the header of each page it holds.
constexpr unsigned long long kWalHeaderBytes = 32;
constexpr unsigned long long kWalFrameHeaderBytes = 24;

unsigned long long PageSize(sqlite3 *db, const QString &path)
{
    Stmt st;
    // The page size is read once the file is keyed and in its final journal mode, for the room
    // check in Connect.
    Prepare(db, QStringLiteral("PRAGMA page_size"), st, path);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW)
        throw ErrorOf(db, rc, path);
    return static_cast<unsigned long long>(sqlite3_column_int64(st.s, 0));
}

// Opens (or creates) the file, keys it and puts it in exclusive WAL mode, holding the lock.
std::shared_ptr<Connection> Connect(const QString &path, const QString &password, bool create)
{
    auto conn = std::make_shared<Connection>();
    conn->path = path;
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails to open instead of being made.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The error is built before the close, because ErrorOf reads the handle's message.
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must be
        // closed too.
        DaoError e = ErrorOf(db, rc, path);
        sqlite3_close(db);
        throw e;
    }
    // The engine opens a file it may not write for reading only, without a word: the program
    // holds its database for writing or not at all.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        throw DaoError(ErrReadOnly, TroubleText(ErrReadOnly, path));
    }
    conn->db = db;
    // Guard closes the handle on any exception until armed is cleared at the very end. c refers to
    // conn, so a caller never gets a half-opened connection.
    struct Guard {
        std::shared_ptr<Connection> &c;
        bool armed = true;
        ~Guard()
        {
            if (armed) {
                sqlite3_close(c->db);
                c->db = nullptr;
            }
        }
    } guard{conn};

    sqlite3_extended_result_codes(db, 1);
    // An empty password sets no key, which leaves the file plain.
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(db, key.constData(), int(key.size()));
        if (rc != SQLITE_OK)
            throw ErrorOf(db, rc, path);
    }
    // The lock mode must be set before the first read, so that WAL runs without a
    // shared-memory file and the file stays locked until close.
    ExecRaw(db, "PRAGMA locking_mode = EXCLUSIVE", path);
    // The first read is where a wrong key or a file of another kind shows up, as SQLITE_NOTADB.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw NotReadable(path);
        throw ErrorOf(db, rc, path);
    }
    {
        Stmt st;
        Prepare(db, QStringLiteral("PRAGMA journal_mode = WAL"), st, path);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW)
            throw ErrorOf(db, rc, path);
        // journal_mode answers with the mode actually in force, which may not be WAL, so
        // synchronous is chosen from the answer.
        const bool wal = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.s, 0)))
                             .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        // In WAL a commit is durable against a crash of the program at NORMAL; a rollback
        // journal needs FULL for the same.
        ExecRaw(db, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", path);
    }
    // A disk without room for one write of the journal (its header and one page) would let the
    // file open and then refuse every change: it is refused now, before anything is written,
    // as a disk without a free file entry for the journal is.
    const unsigned long long firstWrite = kWalHeaderBytes + kWalFrameHeaderBytes + PageSize(db, path);
    if (NoRoomOnDisk(QFile::encodeName(QFileInfo(path).absolutePath()), firstWrite))
        throw DaoError(ErrDiskFull, TroubleText(ErrDiskFull, path));
    // Take the exclusive lock now, so that a second opener is refused at once.
    ExecRaw(db, "BEGIN EXCLUSIVE; COMMIT;", path);
    // From here on the connection belongs to the caller, and Guard no longer closes it.
    guard.armed = false;
    return conn;
}

// The files the engine keeps beside a database while it is open or after a crash.
const char *const kSideFiles[] = {"-wal", "-shm", "-journal"};

// The database and the files beside it are their owner's alone. The engine gives a log or
// journal the mode of its database when it makes one, so the database's own mode is enough
// for the files to come; those that stand already (an earlier version's, a crash's) are
// narrowed here.
void KeepToOwner(const QString &path)
{
    // The database and each of the three side-file names are passed in turn.
    fsys::NarrowToOwner(path);
    for (const char *suffix : kSideFiles)
        fsys::NarrowToOwner(path + QLatin1String(suffix));
}

void RemoveDbFiles(const QString &path)
{
    // QFile::remove only returns false for a missing file, so side files that were never made are
    // no trouble.
    QFile::remove(path);
    for (const char *suffix : kSideFiles)
        QFile::remove(path + QLatin1String(suffix));
}

void CheckFolder(const QString &path)
{
    const QFileInfo fi(path);
    // Only the folder is checked here; whether the file itself exists is each caller's own test.
    if (!QFileInfo(fi.absolutePath()).isDir())
        Fail(ErrInvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
}

} // namespace

// ---- DaoError ------------------------------------------------------------------------------

DaoError::DaoError(int number, const QString &description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description)
{
}

// ---- TableDef ------------------------------------------------------------------------------

Field TableDef::CreateField(const QString &name, int type, int size) const
{
    // The size is kept only for text; every other type gets 0.
    return Field{name, type, type == dbText ? size : 0};
}

Index TableDef::CreateIndex(const QString &name) const
{
    Index idx;
    idx.Name = name;
    return idx;
}

void TableDef::AppendField(const Field &field)
{
    // Once the table is appended (m_db set), its fields are fixed.
    if (m_db)
        Fail(ErrInvalidOperation, QStringLiteral("Invalid operation: the table '%1' already stands.").arg(m_name));
    if (field.Name.isEmpty())
        Fail(3001, QStringLiteral("Invalid argument: a field needs a name."));
    if (DeclType(field).isEmpty())
        Fail(3259, QStringLiteral("Invalid field data type in '%1'.").arg(field.Name));
    // A text field needs a size of at least 1 character.
    if (field.Type == dbText && field.Size < 1)
        Fail(3001, QStringLiteral("Invalid argument: size %1 of '%2'.").arg(field.Size).arg(field.Name));
    // Field names are compared without regard to case, so "Note" and "NOTE" count as the same
    // field.
    for (const Field &f : m_fields)
        if (f.Name.compare(field.Name, Qt::CaseInsensitive) == 0)
            Fail(3191, QStringLiteral("Cannot define field '%1' more than once.").arg(field.Name));
    m_fields.push_back(field);
}

void TableDef::AppendIndex(const Index &index)
{
    // An index needs the table in the database first. It is built there before it is added to the
    // list, so a failed build leaves the list as it was.
    if (!m_db)
        Fail(ErrInvalidOperation, QStringLiteral("Invalid operation: append the table '%1' before its indexes.").arg(m_name));
    m_db->BuildIndex(*this, index);
    m_indexes.push_back(index);
}

// ---- FieldRef ------------------------------------------------------------------------------

QString FieldRef::Name() const
{
    m_rs->CheckOpen();
    // m_index was checked against the names when Fields() made this reference.
    return m_rs->m_names[m_index];
}

QVariant FieldRef::Value() const
{
    m_rs->CheckOpen();
    // While editing, Value reads the edit buffer, even after AddNew when no row exists yet.
    if (m_rs->m_mode != Recordset::EditMode::None)
        return m_rs->m_buffer[m_index];
    m_rs->CheckCurrent();
    return m_rs->m_rows[m_rs->m_pos][m_index];
}

void FieldRef::SetValue(const QVariant &value)
{
    m_rs->CheckOpen();
    if (!m_rs->m_updatable)
        Fail(ErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    if (m_rs->m_mode == Recordset::EditMode::None)
        Fail(ErrUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QVariant v = value;
    const int type = m_rs->m_types[m_index];
    // Assigning a number to a Byte or Integer field rounds it, half to even, as the engine does.
    if ((type == dbByte || type == dbInteger)
        && (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)) {
        const double d = v.toDouble();
        if (std::isfinite(d))
            v = QVariant(qlonglong(std::nearbyint(d)));
    }
    m_rs->m_buffer[m_index] = v;
    // Only fields marked as changed are written by Update.
    m_rs->m_changed[m_index] = true;
}

// ---- Recordset -----------------------------------------------------------------------------

Recordset::~Recordset() = default;

void Recordset::CheckOpen() const
{
    if (!m_open)
        Fail(ErrClosed, QStringLiteral("Object invalid or no longer set."));
}

void Recordset::CheckCurrent() const
{
    // A position at or past the last row is EOF, with no current record.
    if (m_pos >= m_rows.size())
        Fail(ErrNoCurrentRecord, QStringLiteral("No current record."));
}

int Recordset::RecordCount() const
{
    CheckOpen();
    // The count is of the rows read at open plus those added since; the record set never reads
    // again.
    return int(m_rows.size());
}

bool Recordset::Eof() const
{
    CheckOpen();
    return m_pos >= m_rows.size();
}

void Recordset::MoveFirst()
{
    CheckOpen();
    // Moving drops any pending AddNew or Edit without a word.
    m_mode = EditMode::None;
    if (m_rows.empty())
        Fail(ErrNoCurrentRecord, QStringLiteral("No current record."));
    m_pos = 0;
}

void Recordset::MoveLast()
{
    CheckOpen();
    m_mode = EditMode::None;
    if (m_rows.empty())
        Fail(ErrNoCurrentRecord, QStringLiteral("No current record."));
    m_pos = m_rows.size() - 1;
}

void Recordset::MoveNext()
{
    CheckOpen();
    m_mode = EditMode::None;
    // MoveNext from the last row reaches EOF; from EOF it fails.
    CheckCurrent();
    ++m_pos;
}

int Recordset::FieldCount() const
{
    CheckOpen();
    return int(m_names.size());
}

FieldRef Recordset::Fields(int index)
{
    CheckOpen();
    if (index < 0 || index >= m_names.size())
        Fail(ErrItemNotFound, QStringLiteral("Item not found in this collection (field %1).").arg(index));
    return FieldRef(this, index);
}

int Recordset::FieldIndex(const QString &name) const
{
    // Names match without regard to case, and for duplicate column names the first one wins.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldRef Recordset::Fields(const QString &name)
{
    CheckOpen();
    const int i = FieldIndex(name);
    if (i < 0)
        Fail(ErrItemNotFound, QStringLiteral("Item not found in this collection (field '%1').").arg(name));
    return FieldRef(this, i);
}

void Recordset::AddNew()
{
    CheckOpen();
    if (!m_updatable)
        Fail(ErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    // AddNew starts from an all-null buffer, and no field is marked as changed.
    m_buffer.assign(m_names.size(), QVariant());
    m_changed.assign(m_names.size(), false);
    m_mode = EditMode::AddNew;
}

void Recordset::Edit()
{
    CheckOpen();
    if (!m_updatable)
        Fail(ErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    CheckCurrent();
    // Edit starts from a copy of the current row.
    m_buffer = m_rows[m_pos];
    m_changed.assign(m_names.size(), false);
    m_mode = EditMode::Edit;
}

void Recordset::ReloadRow(qint64 rowid, std::vector<QVariant> &row)
{
    sqlite3 *db = Handle(m_conn);
    QStringList cols;
    // The columns are read by their base-table names (origins), in the record set's order.
    for (const QString &o : m_origins)
        cols << Quote(o);
    Stmt st;
    Prepare(db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), Quote(m_table)), st, m_conn->path);
    sqlite3_bind_int64(st.s, 1, rowid);
    const int rc = sqlite3_step(st.s);
    // A row that is no longer there leaves row as it was: nulls for a new row, the old values for
    // an edited one.
    if (rc == SQLITE_ROW) {
        row.resize(m_origins.size());
        for (int i = 0; i < m_origins.size(); ++i)
            row[i] = ColumnValue(st.s, i);
    } else if (rc != SQLITE_DONE) {
        throw ErrorOf(db, rc, m_conn->path);
    }
}

void Recordset::Update()
{
    CheckOpen();
    if (m_mode == EditMode::None)
        Fail(ErrUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    sqlite3 *db = Handle(m_conn);
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_changed[i]) {
            cols << Quote(m_origins[i]);
            values << m_buffer[i];
        }
    }
    // An edit with no changed field runs no statement and only ends the edit.
    if (m_mode == EditMode::Edit && cols.isEmpty()) {
        m_mode = EditMode::None;
        return;
    }
    QString sql;
    if (m_mode == EditMode::AddNew) {
        if (cols.isEmpty()) {
            // AddNew with nothing set inserts a row of column defaults.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(m_table));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            // For example: INSERT INTO "Log" ("When", "Note") VALUES (?, ?).
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Quote(m_table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
    } else {
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Quote(m_table), sets.join(QStringLiteral(", ")));
        // The row id is appended last, matching the final "?" of WHERE rowid = ?.
        values << QVariant(qlonglong(m_rowids[m_pos]));
    }
    Stmt st;
    Prepare(db, sql, st, m_conn->path);
    BindAll(st.s, values);
    const int rc = sqlite3_step(st.s);
    // On failure the edit stays open with its buffer, so the caller can change values and call
    // Update again.
    if (rc != SQLITE_DONE)
        throw ErrorOf(db, rc, m_conn->path);
    if (m_mode == EditMode::AddNew) {
        // The new row is read back, so the record set holds values as the columns stored them. It
        // is appended at the end, and the position does not move.
        const qint64 rowid = sqlite3_last_insert_rowid(db);
        std::vector<QVariant> row(m_names.size());
        ReloadRow(rowid, row);
        m_rows.push_back(std::move(row));
        m_rowids.push_back(rowid);
    } else {
        ReloadRow(m_rowids[m_pos], m_rows[m_pos]);
    }
    m_mode = EditMode::None;
}

void Recordset::Close()
{
    // A second Close fails with ErrClosed; CloseQuietly passes over exactly that.
    CheckOpen();
    m_open = false;
    m_mode = EditMode::None;
    m_rows.clear();
    m_rowids.clear();
    // Only this record set's share of the connection is dropped; the Database keeps its own.
    m_conn.reset();
}

// ---- Database ------------------------------------------------------------------------------

Database::~Database()
{
    try {
        Close();
    } catch (const DaoError &e) {
        // Nobody is left to tell: the engine lets the file go once its last statement ends.
        qCWarning(lcDao, "closing %s: error %d: %s", qPrintable(m_name), e.Number(), qPrintable(e.Description()));
    } catch (const std::exception &e) {
        qCWarning(lcDao, "closing %s: %s", qPrintable(m_name), e.what());
    }
}

bool Database::IsOpen() const
{
    return m_conn && m_conn->db;
}

void Database::Close()
{
    if (!IsOpen())
        return;
    sqlite3 *db = m_conn->db;
    // db is cleared before the close, so even a failed close leaves this Database closed and its
    // record sets failing with ErrClosed.
    m_conn->db = nullptr;
    // Closing the last connection checkpoints the log into the file and removes it.
    const int rc = sqlite3_close(db);
    if (rc != SQLITE_OK) {
        DaoError e = ErrorOf(db, rc, m_name);
        // sqlite3_close_v2 puts off the close until the last statement is finalized, so the handle
        // is let go even after the failure.
        sqlite3_close_v2(db);
        throw e;
    }
}

void Database::Execute(const QString &sql, int options, const QVariantList &params)
{
    sqlite3 *db = Handle(m_conn);
    // The count is reset first, so any failure leaves RecordsAffected at 0.
    m_recordsAffected = 0;
    Stmt st;
    Prepare(db, sql, st, m_name);
    // A statement that yields columns and writes nothing, such as a SELECT, is refused here.
    if (sqlite3_column_count(st.s) > 0 && sqlite3_stmt_readonly(st.s))
        Fail(ErrSelectExecuted, QStringLiteral("Cannot execute a select query."));
    BindAll(st.s, params);
    int rc;
    // Rows that a writing statement returns are stepped through and dropped.
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        DaoError e = ErrorOf(db, rc, m_name);
        // Without dbFailOnError, a rule violation is passed over in silence and the count stays 0.
        // Every other error is thrown in both cases.
        if (!(options & dbFailOnError) && IsRuleViolation(e.Number()))
            return;
        throw e;
    }
    // The count covers the rows changed by this statement's INSERT, UPDATE or DELETE.
    m_recordsAffected = sqlite3_changes(db);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &source, int type, const QVariantList &params)
{
    sqlite3 *db = Handle(m_conn);
    static const QRegularExpression bareRx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString src = source.trimmed();
    const bool bare = bareRx.match(src).hasMatch();
    if (type == dbOpenDefault)
        type = bare ? dbOpenTable : dbOpenDynaset;
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot)
        Fail(3001, QStringLiteral("Invalid argument (record set type %1).").arg(type));

    std::unique_ptr<Recordset> rs(new Recordset);
    rs->m_conn = m_conn;
    Stmt st;
    bool withRowid = false;
    if (type == dbOpenTable) {
        if (!bare)
            Fail(ErrInvalidOperation, QStringLiteral("Invalid operation: a table record set needs a table name."));
        if (!TableExists(db, src, m_name))
            Fail(ErrTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(src));
        // A table record set reads rowid as column 0 and is always updatable.
        Prepare(db, QStringLiteral("SELECT rowid, * FROM %1").arg(Quote(src)), st, m_name);
        withRowid = true;
    } else {
        // A bare name opened as a dynaset or snapshot reads every column of the table.
        const QString select = bare ? QStringLiteral("SELECT * FROM %1").arg(Quote(src)) : src;
        if (type == dbOpenDynaset) {
            // A dynaset over one table can write its rows back: read the rowid with them.
            static const QRegularExpression selRx(QStringLiteral("^\\s*SELECT\\s+(.*)$"),
                                                  QRegularExpression::CaseInsensitiveOption
                                                      | QRegularExpression::DotMatchesEverythingOption);
            // Queries with any of these words cannot tie each row to a single base row.
            static const QRegularExpression notOneTableRx(QStringLiteral("\\b(DISTINCT|GROUP\\s+BY|UNION|JOIN|INTERSECT|EXCEPT)\\b"),
                                                          QRegularExpression::CaseInsensitiveOption);
            const auto m = selRx.match(select);
            if (m.hasMatch() && !notOneTableRx.match(select).hasMatch()) {
                // "SELECT a, b FROM T WHERE ..." becomes "SELECT rowid, a, b FROM T WHERE ...".
                const QByteArray utf8 = (QStringLiteral("SELECT rowid, ") + m.captured(1)).toUtf8();
                const char *tail = nullptr;
                // The rewritten text may fail to prepare, for instance with an ambiguous rowid.
                // That is allowed: the plain query is prepared below instead.
                if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.s, &tail) == SQLITE_OK && st.s
                    && QString::fromUtf8(tail).remove(QLatin1Char(';')).trimmed().isEmpty()) {
                    const int n = sqlite3_column_count(st.s);
                    const char *t0 = sqlite3_column_table_name(st.s, 0);
                    // Every column after rowid needs a base-table origin in the same table as
                    // rowid. In "SELECT Note, 1+1 FROM Log", the sum has no origin, so the set is
                    // read-only.
                    bool one = n >= 2 && t0;
                    for (int i = 1; one && i < n; ++i) {
                        const char *t = sqlite3_column_table_name(st.s, i);
                        one = t && sqlite3_column_origin_name(st.s, i) && qstricmp(t, t0) == 0;
                    }
                    withRowid = one;
                }
                if (!withRowid) {
                    // The rejected statement is finalized and cleared, so the Prepare below fills
                    // st afresh.
                    sqlite3_finalize(st.s);
                    st.s = nullptr;
                }
            }
        }
        if (!withRowid)
            Prepare(db, select, st, m_name);
    }
    // A statement without columns, such as "DELETE FROM Log", cannot give rows and is refused.
    if (sqlite3_column_count(st.s) == 0)
        Fail(ErrInvalidOperation, QStringLiteral("Invalid operation: the statement gives no rows."));
    BindAll(st.s, params);

    // The hidden rowid column is left out of the names and the rows.
    const int first = withRowid ? 1 : 0;
    const int n = sqlite3_column_count(st.s);
    std::map<QString, int> declared;   // engine types of the base table's columns
    if (withRowid) {
        rs->m_updatable = true;
        // The table is read from column 1, the first visible column, which the check above tied to
        // rowid's table.
        rs->m_table = QString::fromUtf8(sqlite3_column_table_name(st.s, 1));
    }
    for (int i = first; i < n; ++i) {
        rs->m_names << QString::fromUtf8(sqlite3_column_name(st.s, i));
        const char *origin = sqlite3_column_origin_name(st.s, i);
        rs->m_origins << (origin ? QString::fromUtf8(origin) : QString());
        int t = 0, size = 0;
        const char *decl = sqlite3_column_decltype(st.s, i);
        // Type 0 marks a column not declared by this engine, such as an expression or a foreign
        // type.
        if (!decl || !ParseDeclType(QString::fromUtf8(decl), t, size))
            t = 0;
        rs->m_types.push_back(t);
    }
    int rc;
    // Every row is read at once. The record set is a copy in memory that starts at row 0, or at
    // EOF when empty.
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i)
            row.push_back(ColumnValue(st.s, i));
        rs->m_rows.push_back(std::move(row));
        // Row id 0 fills the slot for read-only sets, where Update is never reached.
        rs->m_rowids.push_back(withRowid ? sqlite3_column_int64(st.s, 0) : 0);
    }
    if (rc != SQLITE_DONE)
        throw ErrorOf(db, rc, m_name);
    return rs;
}

std::unique_ptr<TableDef> Database::CreateTableDef(const QString &name) const
{
    return std::make_unique<TableDef>(name);
}

void Database::AppendTableDef(TableDef &table)
{
    sqlite3 *db = Handle(m_conn);
    // A TableDef can be appended only once.
    if (table.m_db)
        Fail(ErrInvalidOperation, QStringLiteral("Invalid operation: the table '%1' already stands.").arg(table.Name()));
    if (table.Name().isEmpty())
        Fail(3001, QStringLiteral("Invalid argument: a table needs a name."));
    if (table.Fields().empty())
        Fail(3264, QStringLiteral("No field defined--cannot append TableDef or Index."));
    // An existing table of the same name, in any case, is refused with 3010.
    if (TableExists(db, table.Name(), m_name))
        Fail(3010, QStringLiteral("Table '%1' already exists.").arg(table.Name()));
    QStringList cols;
    for (const Field &f : table.Fields())
        cols << ColumnDdl(table.Name(), f);
    // dbFailOnError makes every rule error throw instead of being passed over.
    Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(table.Name()), cols.join(QStringLiteral(", "))), dbFailOnError);
    // m_db is set only after CREATE TABLE succeeds, so a failed append leaves the definition free
    // to try again.
    table.m_db = this;
}

void Database::BuildIndex(TableDef &table, const Index &index)
{
    sqlite3 *db = Handle(m_conn);
    if (index.Name.isEmpty())
        Fail(3001, QStringLiteral("Invalid argument: an index needs a name."));
    if (index.Fields.empty())
        Fail(3264, QStringLiteral("No field defined--cannot append TableDef or Index."));
    // Duplicate index names are checked against this TableDef's own list.
    for (const Index &i : table.m_indexes)
        if (i.Name.compare(index.Name, Qt::CaseInsensitive) == 0)
            Fail(3284, QStringLiteral("Index '%1' already exists.").arg(index.Name));
    QStringList cols;
    for (const Field &f : index.Fields) {
        bool known = false;
        // Each index field must be one of the table's, matched without regard to case.
        for (const Field &tf : table.Fields())
            known = known || tf.Name.compare(f.Name, Qt::CaseInsensitive) == 0;
        if (!known)
            Fail(ErrItemNotFound, QStringLiteral("Item not found in this collection (field '%1').").arg(f.Name));
        cols << Quote(f.Name);
    }
    // A primary index is always required as well.
    const bool required = index.Required || index.Primary;
    const QString t = Quote(table.Name());
    // The savepoint makes the index and its triggers stand together or not at all. It nests inside
    // AlterField's dao_alter.
    ExecRaw(db, "SAVEPOINT dao_index", m_name);
    try {
        if (required) {
            for (const Field &f : index.Fields) {
                // An existing null in any of the fields refuses the index with ErrIndexNull,
                // before anything is built.
                auto rs = OpenRecordset(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(t, Quote(f.Name)), dbOpenSnapshot);
                if (rs->RecordCount() > 0)
                    Fail(ErrIndexNull, QStringLiteral("Index or primary key cannot contain a Null value."));
            }
        }
        // For example: CREATE UNIQUE INDEX "Log.PK" ON "Log" ("Id") for a primary index named PK.
        Execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(index.Primary ? QStringLiteral("UNIQUE ") : QString(),
                         Quote(SqlIndexName(table.Name(), index.Name)), t, cols.join(QStringLiteral(", "))),
                dbFailOnError);
        if (required) {
            for (const Field &f : index.Fields) {
                const QString c = Quote(f.Name);
                // The message "dao:null:Log.Id" is read back by ErrorOf as ErrNullInRequired.
                const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1);")
                                          .arg(Literal(QStringLiteral("dao:null:%1.%2").arg(table.Name(), f.Name)));
                // Each required field gets two triggers: this one refuses a null on insert.
                Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN %4 END")
                            .arg(Quote(RequiredTriggerName(table.Name(), index.Name, f.Name, "insert")), t, c, raise),
                        dbFailOnError);
                // UPDATE OF fires only when the field is in the statement's SET list.
                Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %3 ON %2 WHEN NEW.%3 IS NULL BEGIN %4 END")
                            .arg(Quote(RequiredTriggerName(table.Name(), index.Name, f.Name, "update")), t, c, raise),
                        dbFailOnError);
            }
        }
        ExecRaw(db, "RELEASE dao_index", m_name);
    } catch (...) {
        // Errors of the rollback itself are passed over, and the first failure is thrown on
        // unchanged.
        sqlite3_exec(db, "ROLLBACK TO dao_index; RELEASE dao_index", nullptr, nullptr, nullptr);
        throw;
    }
}

QStringList Database::TableNames() const
{
    sqlite3 *db = Handle(m_conn);
    Stmt st;
    // The engine's own sqlite_ tables are left out, and the rows come in sqlite_master's rowid
    // order.
    Prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"), st, m_name);
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        names << ColumnValue(st.s, 0).toString();
    if (rc != SQLITE_DONE)
        throw ErrorOf(db, rc, m_name);
    return names;
}

std::unique_ptr<TableDef> Database::ReadTableDef(const QString &name) const
{
    sqlite3 *db = Handle(m_conn);
    Stmt tst;
    // The table's name is returned as stored, whatever case the caller used.
    Prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), tst, m_name);
    BindAll(tst.s, {name});
    if (sqlite3_step(tst.s) != SQLITE_ROW)
        Fail(ErrTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(name));
    const QString table = ColumnValue(tst.s, 0).toString();
    auto def = std::make_unique<TableDef>(table);

    // rows runs one statement and collects all its rows as variants, throwing on failure.
    auto rows = [&](const QString &sql, const QVariantList &params = {}) {
        Stmt st;
        Prepare(db, sql, st, m_name);
        BindAll(st.s, params);
        std::vector<std::vector<QVariant>> out;
        int rc;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            std::vector<QVariant> r;
            for (int i = 0; i < sqlite3_column_count(st.s); ++i)
                r.push_back(ColumnValue(st.s, i));
            out.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE)
            throw ErrorOf(db, rc, m_name);
        return out;
    };

    // In table_info, column 1 is the field name and column 2 the declared type.
    for (const auto &r : rows(QStringLiteral("PRAGMA table_info(%1)").arg(Quote(table)))) {
        Field f;
        f.Name = r[1].toString();
        if (!ParseDeclType(r[2].toString(), f.Type, f.Size))
            f.Type = 0;
        def->m_fields.push_back(f);
    }
    const QString prefix = table + QLatin1Char('.');
    std::map<QString, bool> unique;
    for (const auto &r : rows(QStringLiteral("PRAGMA index_list(%1)").arg(Quote(table))))
        unique[r[1].toString()] = r[2].toInt() != 0;
    for (const auto &r : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY rowid"), {table})) {
        const QString sqlName = r[0].toString();
        // Only indexes named "<table>.<index>" are read, and the prefix is stripped from their
        // names.
        if (!sqlName.startsWith(prefix))
            continue;   // not one of ours (e.g. an automatic index)
        Index idx;
        idx.Name = sqlName.mid(prefix.size());
        // A unique index is read back as primary, since BuildIndex makes only primary indexes
        // unique.
        idx.Primary = unique[sqlName];
        for (const auto &c : rows(QStringLiteral("PRAGMA index_info(%1)").arg(Quote(sqlName))))
            idx.Fields.push_back(Field{c[2].toString(), dbText, 0});
        for (Field &f : idx.Fields)
            for (const Field &tf : def->m_fields)
                if (tf.Name.compare(f.Name, Qt::CaseInsensitive) == 0)
                    f = tf;
        // An index counts as required when the insert trigger for its first field exists.
        idx.Required = !idx.Fields.empty()
                       && !rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                {RequiredTriggerName(table, idx.Name, idx.Fields.front().Name, "insert")})
                               .empty();
        def->m_indexes.push_back(idx);
    }
    // Compaction rebuilds the unique indexes after the others; listing the primary index
    // first gives the same order before and after it.
    std::stable_sort(def->m_indexes.begin(), def->m_indexes.end(),
                     [](const Index &a, const Index &b) { return a.Primary && !b.Primary; });
    return def;
}

void Database::AlterField(const QString &tableName, const Field &field)
{
    sqlite3 *db = Handle(m_conn);
    // The current definition is read from the database, not from any TableDef object in memory.
    const std::unique_ptr<TableDef> old = ReadTableDef(tableName);
    const QString name = old->Name();
    TableDef next(name);
    bool found = false;
    for (Field f : old->Fields()) {
        if (f.Name.compare(field.Name, Qt::CaseInsensitive) == 0) {
            // The field keeps its stored name and case, and takes the new type and size.
            f = Field{f.Name, field.Type, field.Type == dbText ? field.Size : 0};
            found = true;
        }
        // AppendField checks every field again, so a new text size of 0 fails here before anything
        // changes.
        next.AppendField(f);
    }
    // An unknown field name fails before anything in the database changes.
    if (!found)
        Fail(ErrItemNotFound, QStringLiteral("Item not found in this collection (field '%1').").arg(field.Name));

    // The engine changes a column's declaration only by building the table again: the new
    // table under a working name (its rules named after the table it becomes), the rows
    // copied with their row ids, the old table dropped with its indexes and triggers, the new
    // one renamed, and the indexes with their rules built again.
    const QString work = QStringLiteral("dao_alter_") + name;
    QStringList cols, names;
    for (const Field &f : next.Fields()) {
        // The checks are named after the final table, so errors name Log.Note, not
        // dao_alter_Log.Note.
        cols << ColumnDdl(name, f);
        names << Quote(f.Name);
    }
    const QString list = names.join(QStringLiteral(", "));
    ExecRaw(db, "SAVEPOINT dao_alter", m_name);
    try {
        Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(work), cols.join(QStringLiteral(", "))), dbFailOnError);
        // The rows keep their row ids, so record sets opened earlier still find them. A value that
        // fails a new check, such as text longer than the new size, aborts the whole change.
        Execute(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3").arg(Quote(work), list, Quote(name)),
                dbFailOnError);
        Execute(QStringLiteral("DROP TABLE %1").arg(Quote(name)), dbFailOnError);
        Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quote(work), Quote(name)), dbFailOnError);
        next.m_db = this;
        // The old indexes are built again on the renamed table, their required triggers with them.
        for (const Index &index : old->Indexes()) {
            BuildIndex(next, index);
            next.m_indexes.push_back(index);
        }
        ExecRaw(db, "RELEASE dao_alter", m_name);
    } catch (...) {
        // On any failure the savepoint restores the old table, its indexes and its rows.
        sqlite3_exec(db, "ROLLBACK TO dao_alter; RELEASE dao_alter", nullptr, nullptr, nullptr);
        throw;
    }
}

int Database::UserVersion() const
{
    sqlite3 *db = Handle(m_conn);
    Stmt st;
    Prepare(db, QStringLiteral("PRAGMA user_version"), st, m_name);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW)
        throw ErrorOf(db, rc, m_name);
    return sqlite3_column_int(st.s, 0);
}

void Database::SetUserVersion(int version)
{
    sqlite3 *db = Handle(m_conn);
    ExecRaw(db, QStringLiteral("PRAGMA user_version = %1").arg(version).toUtf8().constData(), m_name);
}

// ---- the workspace: create, open, compact --------------------------------------------------

std::unique_ptr<Database> CreateDatabase(const QString &path, const QString &locale, int options)
{
    // An existing file, even an empty one, is refused; a database is never created over a file.
    if (QFileInfo::exists(path))
        Fail(ErrDatabaseExists, QStringLiteral("Database already exists."));
    CheckFolder(path);
    // Without a password there is no key to encrypt with: such a file is plain.
    const QString password = PasswordOf(locale);
    std::unique_ptr<Database> db(new Database);
    db->m_name = path;
    try {
        // The engine would make the file readable by everyone the umask lets read it; made
        // here first, it is its owner's alone from the start. Where it cannot be made, the
        // engine's own attempt says why.
        fsys::CreatePrivateFile(path);
        // The file is created if it does not yet exist, keyed with the locale's password, and
        // locked.
        db->m_conn = Connect(path, password, true);
        // Write the header now, so that the new file is a database even before its first table.
        db->SetUserVersion(0);
    } catch (...) {
        if (db->m_conn && db->m_conn->db) {
            sqlite3_close(db->m_conn->db);
            db->m_conn->db = nullptr;
        }
        // On failure the file and its side files are removed, so no half-made database is left
        // behind.
        RemoveDbFiles(path);
        throw;
    }
    return db;
}

std::unique_ptr<Database> OpenDatabase(const QString &path, const QString &connect)
{
    return Database::OpenFile(path, connect, false);
}

std::unique_ptr<Database> Database::OpenFile(const QString &path, const QString &connect, bool canCreate)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        Fail(ErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // A folder is not a valid database path.
    if (fi.isDir())
        Fail(ErrInvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
    // SQLite takes an empty file for a new database; the engine does not.
    if (fi.size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal")))
        Fail(ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    std::unique_ptr<Database> db(new Database);
    db->m_name = path;
    // OpenDatabase passes false for canCreate, so a file that disappears after the checks above
    // fails to open.
    db->m_conn = Connect(path, PasswordOf(connect), canCreate);
    // Only a file the engine took is narrowed to its owner: one it could not use stays as it was.
    KeepToOwner(path);
    return db;
}

void CompactDatabase(const QString &src, const QString &dst, const QString &dstLocale, int options,
                     const QString &srcConnect)
{
    if (!QFileInfo::exists(src))
        Fail(ErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(src));
    if (QFileInfo::exists(dst))
        Fail(ErrDatabaseExists, QStringLiteral("Database already exists."));
    CheckFolder(dst);
    bool ownPassword = false;
    const QString dstPassword = PasswordOf(dstLocale, &ownPassword);
    // A pwd= entry in the destination locale decides the copy's key; without one, the copy takes
    // the source's password.
    const QString key = ownPassword ? dstPassword : PasswordOf(srcConnect);

    // The source was checked to exist above, so the create flag does not make a new file here.
    std::unique_ptr<Database> db = Database::OpenFile(src, srcConnect, true);
    sqlite3 *h = db->m_conn->db;
    try {
        // The version is read before the attach, to be written to the copy below.
        const int version = db->UserVersion();
        // The copy becomes the database: its owner's alone like the database itself (the
        // engine takes an empty file for a new database).
        fsys::CreatePrivateFile(dst);
        {
            Stmt st;
            // The file name and key are bound as parameters, so neither needs quoting.
            Prepare(h, QStringLiteral("ATTACH DATABASE ? AS dao_compact KEY ?"), st, dst);
            BindAll(st.s, {dst, key});
            const int rc = sqlite3_step(st.s);
            if (rc != SQLITE_DONE)
                throw ErrorOf(h, rc, dst);
        }
        // sqlcipher_export copies the schema and every row into the attached file, encrypted with
        // its key.
        ExecRaw(h, "SELECT sqlcipher_export('dao_compact')", dst);
        // The version read above is written to the copy explicitly.
        ExecRaw(h, QStringLiteral("PRAGMA dao_compact.user_version = %1").arg(version).toUtf8().constData(), dst);
        ExecRaw(h, "DETACH DATABASE dao_compact", dst);
        // A successful close releases the source's exclusive lock before the caller goes on.
        db->Close();
    } catch (...) {
        // The detach may fail when the attach never happened, and its result is not checked.
        sqlite3_exec(h, "DETACH DATABASE dao_compact", nullptr, nullptr, nullptr);
        try {
            db->Close();
        } catch (const DaoError &e) {
            // The compaction's own failure goes on to the caller; this one only to the log.
            qCWarning(lcDao, "closing %s after a failed compaction: error %d: %s", qPrintable(src), e.Number(),
                      qPrintable(e.Description()));
        }
        // A failed compaction removes the destination and its side files, leaving the source as
        // the only database.
        RemoveDbFiles(dst);
        throw;
    }
}

} // namespace dao

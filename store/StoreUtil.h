#pragma once
// Small pieces the database module's procedures share (not part of its interface).
#include "platform/dao/CloseOnExit.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"

#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace modDBchr::detail {

using dao::CloseOnExit;
using dao::CloseQuietly;

// The program's database; throws the engine's error when it is not open.
dao::Database &OpenDatabase();

// Walks the rows of sql (its '?' bound to params) on the program's database in order, handing
// each to row, and closes the record set however the walk ends. Throws the engine's error, and
// whatever row throws.
void ForEachRow(const QString &sql, const QVariantList &params, const std::function<void(dao::Recordset &)> &row,
                int type = dao::dbOpenSnapshot);

// The same for a list that shows what could be read: a failure ends the walk, the rows handed
// over so far stand, and the failure goes to the store's log under what (the list's name).
void ForEachRowQuietly(const char *what, const QString &sql, const QVariantList &params,
                       const std::function<void(dao::Recordset &)> &row, int type = dao::dbOpenSnapshot);

// Writes to the store's log that what answered with its default because of the failure e: the
// engine's number and text, or the text of a failure that is not the engine's.
void LogDropped(const char *what, const std::exception &e);

// Runs body for an answer that stands without it (a list, a look-up, a write nobody is told
// of): a failure is logged under what and goes no further. True when body ran through.
template <class F>
bool Quietly(const char *what, F &&body)
{
    try {
        body();
        return true;
    } catch (const std::exception &e) {
        LogDropped(what, e);
    }
    return false;
}

// A savepoint of db, undone unless it is released: what was written under it stays all
// together or not at all. A savepoint, so that it also nests inside a caller's transaction.
class Savepoint {
public:
    Savepoint(dao::Database &db, const char *name) : m_db(db), m_name(QString::fromLatin1(name))
    {
        m_db.Execute(QStringLiteral("SAVEPOINT ") + m_name);
    }
    ~Savepoint()
    {
        if (!m_open)
            return;
        try {
            m_db.Execute(QStringLiteral("ROLLBACK TO ") + m_name);
            m_db.Execute(QStringLiteral("RELEASE ") + m_name);
        } catch (const std::exception &e) {
            // The failure that brought us here is already on its way to the caller; this one
            // can only be told in the log.
            LogDropped("undoing a savepoint", e);
        }
    }
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    // Keeps what was written.
    void Release()
    {
        m_db.Execute(QStringLiteral("RELEASE ") + m_name);
        m_open = false;
    }

private:
    dao::Database &m_db;
    QString m_name;
    bool m_open = true;
};

// The rows of sql with its parameters as ids (the first column) with trimmed names (the second),
// in the order they come; when the database fails part-way, the rows read before the failure
// (and the failure in the log under what).
std::vector<NamedId> NamedIdRows(const char *what, const QString &sql, const QVariantList &params);

// The first row's only column of sql with the one parameter id, trimmed; "" when there is no
// row, the value is Null or the database cannot answer (that one logged under what).
QString FirstText(const char *what, const QString &sql, double id);

// The width in characters that db's tblUsers declares for the logon names (cPCUserName);
// 0 when it declares no Text there. Throws the engine's error.
int LogonNameWidth(dao::Database &db);

using modDBchr::IdText;

// A text for a column that takes no zero-length text: "" is stored as Null, which reads back
// as "".
inline QVariant NullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A received or typed name as it goes into a Text column of the given size: an empty text
// becomes Null (the columns take no zero-length text, and a missing name must not lose the
// row), a longer one is cut to the column's size.
inline QVariant NameValue(const QString &text, int size)
{
    if (text.isEmpty())
        return QVariant();
    if (text.size() <= size)
        return text;
    // Never split a character that takes two code units.
    return text.left(text.at(size - 1).isHighSurrogate() ? size - 1 : size);
}

// The number a store procedure answers with for a failure that is not the engine's own (a
// value that cannot be read, a step the program refused): the engine's "disk or network
// error", which most callers already knew.
inline constexpr int32_t ErrNotEngine = dao::ErrDiskError;

// The one way a store procedure fails: runs body and answers 0 when it ran through, else the
// engine's own number (never replaced) or ErrNotEngine for a failure that is not the engine's;
// the failure's text goes to *error when given ("" after a success). With a savepoint name,
// body runs inside a savepoint of the open database: what it wrote stays all together, or
// (when it fails) none of it.
template <class F>
int32_t Guarded(QString *error, F &&body, const char *savepoint = nullptr)
{
    try {
        std::optional<Savepoint> step;
        if (savepoint)
            step.emplace(OpenDatabase(), savepoint);
        body();
        if (step)
            step->Release();
        if (error)
            error->clear();
        return 0;
    } catch (const dao::DaoError &e) {
        if (error)
            *error = e.Description();
        // A failure is never told as a success, even by an engine error without a number.
        return e.Number() ? e.Number() : ErrNotEngine;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return ErrNotEngine;
    }
}

} // namespace modDBchr::detail

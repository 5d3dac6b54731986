/*
 * Holds the program's database handle and the read helpers built on it. OpenDatabase is the gate
 * each read helper passes, and it throws ErrClosed when there is no handle or the handle is
 * closed. ForEachRow walks a record set row by row and lets any failure through.
 * ForEachRowQuietly, FirstText and NamedIdRows run inside Quietly instead, so a failure is logged
 * by LogDropped and the caller keeps what was gathered before it, or an empty answer.
 */
#include "store/StoreUtil.h"

#include "base/modMain.h"
#include "store/StoreLog.h"

namespace modMain {
// A null handle is treated by OpenDatabase the same as a closed database.
std::unique_ptr<dao::Database> DB;
} // namespace modMain

namespace modDBchr::detail {

dao::Database &OpenDatabase()
{
    using modMain::DB;
    if (!DB || !DB->IsOpen())
        throw dao::DaoError(dao::ErrClosed, QStringLiteral("The database is not open."));
    return *DB;
}

void ForEachRow(const QString &sql, const QVariantList &params, const std::function<void(dao::Recordset &)> &row,
                int type)
{
    std::unique_ptr<dao::Recordset> rs;
    CloseOnExit guard{rs};
    rs = OpenDatabase().OpenRecordset(sql, type, params);
    // A set with no rows ends the walk before MoveFirst is called on it.
    if (rs->RecordCount() == 0)
        return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        row(*rs);
}

void LogDropped(const char *what, const std::exception &e)
{
    if (const auto *engine = dynamic_cast<const dao::DaoError *>(&e))
        qCWarning(lcStore, "%s: error %d: %s", what, engine->Number(), qPrintable(engine->Description()));
    else
        qCWarning(lcStore, "%s: %s", what, e.what());
}

void ForEachRowQuietly(const char *what, const QString &sql, const QVariantList &params,
                       const std::function<void(dao::Recordset &)> &row, int type)
{
    Quietly(what, [&] { ForEachRow(sql, params, row, type); });
}

QString FirstText(const char *what, const QString &sql, double id)
{
    QString text;
    Quietly(what, [&] {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(sql, dao::dbOpenDefault, {id});
        if (rs->RecordCount() == 0)
            return;
        rs->MoveFirst();
        text = rs->Value(0).toString().trimmed();
    });
    return text;
}

std::vector<NamedId> NamedIdRows(const char *what, const QString &sql, const QVariantList &params)
{
    std::vector<NamedId> rows;
    ForEachRowQuietly(what, sql, params, [&](dao::Recordset &rs) {
        rows.push_back({rs.Value(0).toDouble(), rs.Value(1).toString().trimmed()});
    });
    return rows;
}

} // namespace modDBchr::detail

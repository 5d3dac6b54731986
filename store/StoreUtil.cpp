#include "store/StoreUtil.h"

#include "base/modMain.h"

namespace modMain {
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
    if (rs->RecordCount() == 0)
        return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        row(*rs);
}

void ForEachRowQuietly(const QString &sql, const QVariantList &params,
                       const std::function<void(dao::Recordset &)> &row, int type)
{
    try {
        ForEachRow(sql, params, row, type);
    } catch (...) {
    }
}

QString FirstText(const QString &sql, double id)
{
    try {
        std::unique_ptr<dao::Recordset> rs;
        CloseOnExit guard{rs};
        rs = OpenDatabase().OpenRecordset(sql, dao::dbOpenDefault, {id});
        if (rs->RecordCount() == 0)
            return QString();
        rs->MoveFirst();
        return rs->Value(0).toString().trimmed();
    } catch (...) {
        return QString();
    }
}

std::vector<NamedId> NamedIdRows(const QString &sql, const QVariantList &params)
{
    std::vector<NamedId> rows;
    ForEachRowQuietly(sql, params, [&](dao::Recordset &rs) {
        rows.push_back({rs.Value(0).toDouble(), rs.Value(1).toString().trimmed()});
    });
    return rows;
}

} // namespace modDBchr::detail

#include "store/StoreUtil.h"

#include "base/modMain.h"
#include "platform/forms/ComboBox.h"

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

void AddDateItem(int32_t dayKey, forms::ComboBox *combo)
{
    combo->AddItem(modMain::ShortDateText(modMain::LongToDate(dayKey)));
    combo->SetItemData(combo->NewIndex(), dayKey);
}

} // namespace modDBchr::detail

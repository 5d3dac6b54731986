// The daily expenses window's frame: its load and unload, loading a day into the grid, the
// looks of the rows, the captions, and the day list.
#include "expenses/frmDailyExp.h"

#include "ui/Captions.h"
#include "base/modMain.h"
#include "expenses/ExpenseRules.h"
#include "expenses/ExpensesLog.h"
#include "platform/forms/Tag.h"
#include "platform/forms/Units.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"
#include "ui/clsTimePicker.h"
#include "ui/frmCal.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"
#include "ui/Lists.h"
#include "ui/RowLook.h"
#include "ui/WholeNames.h"

#include <QAction>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QPushButton>

#include <algorithm>
#include <functional>

using namespace modMain;

namespace {

// The load goes on past a step that fails: a failure skips only that step.
void Step(const std::function<void()> &step)
{
    modMain::LoadStep(lcExpenses(), "loading the expenses window", step);
}

constexpr int kWindowWidth = 7620;   // twips, the window with its frame

using rowtypes::IdText;

} // namespace

frmDailyExp::frmDailyExp()
{
    setObjectName("frmDailyExp");
    setWindowTitle(QStringLiteral("Manage Daily Expenses"));
    CreateControls();
    CreateMenus();
    {
        ui::DayHooks hooks;
        hooks.unsavedRows = [this] { return CheckChanged(); };
        hooks.hasDay = [this] { return m_day.HasDay(); };
        hooks.loadDay = [this](int32_t day) { LoadDay(day); };
        hooks.openRow = [this](int row) { return FillEditor(row); };
        hooks.clearEditor = [this] { ClearEditor(); };
        hooks.closePopups = [this] { MyTree->setVisible(false); };
        hooks.nextPrevDay = [](const QDate &shown, bool next) { return modDBchr::GetNextPrevExpDate(shown, next); };
        // A day chosen in the list without expenses has a new one ready.
        hooks.dayChosen = [this] {
            if (m_day.Rows() == 0)
                AddNewExp();
            UpdateTotals();
        };
        hooks.showNoDay = [this] {
            m_day.ShowNoDay();
            // No rows, no total.
            lTotal->SetCaption(amounts::Show(0));
        };
        hooks.dayHasRows = [](const QDate &day) {
            return modDBchr::DayHasEntries(DateToLong(day), modDBchr::DayEntries::Expenses);
        };
        hooks.refillDays = [this] { RefillDays(); };
        hooks.deleteDays = [this](bool allDays, QString *why) {
            return allDays ? m_day.DeleteAllDays(why) : m_day.DeleteDay(why);
        };
        hooks.deleteFailed = [this](bool, int32_t err, const QString &why) { TellDeleteFailure(err, why); };
        hooks.takeSendStates = [this] { return TakeSendStates(); };
        hooks.busyChanged = [this] { ApplyBusy(); };
        AttachDay(this, std::move(hooks),
                  {.switchDrop = 1712, .switchDropOne = 1882, .droppedBySend = 1911, .noDayIcon = 0, .deleteAllIcon = 1},
                  mnuExp_Save, mnuExp_Del);
    }
    PlaceInMainWindow(QStringLiteral("frmDailyExpSub"));

    OnActivation([this] { Form_Activate(); });

    // At the top left of the main window's document area, 7620 twips wide, or as wide as
    // the area when it is narrower (the controls keep to that part), so that it shows whole.
    Step([&] {
        if (m_sub) {
            m_sub->move(0, 0);
            int width = forms::TwipsToPixels(kWindowWidth);
            // The area keeps room for its vertical scroll bar: the timers window behind is taller.
            if (QMdiArea *area = m_sub->mdiArea())
                width = std::min(width, area->width() - area->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2);
            m_sub->resize(std::max(width, m_sub->minimumSizeHint().width()), m_sub->sizeHint().height());
        }
    });
    Step([&] { ApplyLang(); });
    // The tree of projects and tasks that take expenses.
    Step([&] {
        MyTree->SetImageList(ui::TheFrame()->TreeImages());
        ui::FillProjectTree(MyTree, true, true);
        MyTree->setVisible(false);
        // Its left edge stays where the controls put it: at 4455 twips the tree would show
        // only the beginning of the names. A name still too long for it shows as a tooltip.
        ui::TipLongNodes(MyTree);
    });
    // The day buttons wait until a day is shown.
    Step([&] {
        btnNP[0]->setEnabled(false);
        btnNP[1]->setEnabled(false);
    });
    // The payees and expense categories to choose from.
    Step([&] { ui::FillPayeeCombo(cmbPayee); });
    Step([&] { ui::FillExpCategCombo(cmbExpCat); });
    // An empty list that shows the picture, the expense, the payee and the amount of a row.
    Step([&] {
        lstLog->SetCols(colCount);
        lstLog->SetRows(0);
        for (int c = 0; c < colCount; ++c)
            lstLog->SetColWidth(c, 0);
        lstLog->SetColWidth(colPic, 300);
        lstLog->SetColWidth(colExpName, 1400);
        lstLog->SetColWidth(colPayee, 1500);
        lstLog->SetColWidth(colAmount, 1000);
        lstLog->SetColAlignment(colAmount, forms::FlexGrid::AlignRightCenter);
    });
    // No day shown, no total yet.
    Step([&] { lTotal->SetCaption(amounts::Show(0)); });
    // The days with expenses, and today.
    Step([&] {
        ui::FillExpDatesCombo(cmbDays);
        const int32_t today = DateToLong(QDate::currentDate());
        if (!modDBchr::DayHasRecords(today, QStringLiteral("tblDailyExp")))
            AddDateItem(today, cmbDays);
    });
    // Nothing to edit until a row is added or an unsent one chosen.
    Step([&] { SetEnable(false); });
    // The latest day.
    Step([&] {
        if (cmbDays->ListCount() > 0)
            cmbDays->SetListIndex(cmbDays->ListCount() - 1);
    });
    FormLoaded[fiDailyExp] = true;
}

frmDailyExp::~frmDailyExp()
{
    // A calendar opened for this window goes with it.
    if (frmCal::Peek() && frmCal::Peek()->CallerForm == this)
        frmCal::Unload();
    FormLoaded[fiDailyExp] = false;
    Forget(this);
}

int32_t frmDailyExp::LoadDailyExp()
{
    QString why;
    const int32_t err = m_day.Reload(&why);
    // The grid shows what could be read.
    if (err != 0)
        qCWarning(lcExpenses, "the day's expenses: error %d: %s", err, qPrintable(why));
    if (!m_day.HasDay())
        return err;
    ShowLoaded();
    // The first row is current now, whatever the editor showed: it shows none until the person
    // picks one, so that nothing typed reaches another expense than the one shown.
    CloseRow();
    return err;
}

void frmDailyExp::ShowLoaded()
{
    const bool redraw = lstLog->Redraw();
    lstLog->SetRedraw(false);
    lstLog->SetRows(0);
    lstLog->SetRows(m_day.Rows());
    for (int r = 0; r < m_day.Rows(); ++r)
        ShowCells(r);
    if (lstLog->Rows() > 0) {
        lstLog->SetRow(0);
        SetColorsAndPics(-1);
    }
    lstLog->SetRedraw(redraw);
    // Every way to a day (the list, the arrows, the calendar, a reload) shows its total.
    UpdateTotals();
}

void frmDailyExp::ShowCells(int row)
{
    if (!m_day.IsRow(row) || row >= lstLog->Rows())
        return;
    const ExpenseDayModel::Row &r = m_day.At(row);
    lstLog->SetTextMatrix(row, colExpName, r.catName);
    lstLog->SetTextMatrix(row, colPayee, r.payee);
    lstLog->SetTextMatrix(row, colAmount, r.amount);
}

void frmDailyExp::SetColorsAndPics(int row)
{
    // The picture sits at the left of its cell, which keeps the grid's colours.
    static const ui::RowPainting painting{colPic, forms::FlexGrid::AlignLeftCenter, colPic + 1};
    ui::PaintRows(*lstLog, row, painting, [this](int r) -> std::optional<ui::RowState> {
        if (!m_day.IsRow(r))
            return std::nullopt;
        const ExpenseDayModel::Row &shown = m_day.At(r);
        return ui::RowState{shown.catId.has_value(), shown.chk};
    });
    // Once a row was painted the highlight stands in the picture column.
    const int rows = std::min(lstLog->Rows(), m_day.Rows());
    if (rows > 0 && row < rows && lstLog->Col() != colPic)
        lstLog->SetCol(colPic);
}

void frmDailyExp::ApplyLang()
{
    ApplyLangOrTell([&] {
        // The day label keeps its day key in its tag.
        ApplyTagCaptions(this, false, [this](const QWidget *w) { return w == lblDay; });
        const std::pair<QMenu *, int16_t> menus[] = {
            {mnuExp, 270}, {mnuDays, 279}, {mnuSynch, 284}, {mnuHelp, 287}};
        for (const auto &[m, id] : menus)
            m->setTitle(GetLangString(id));
        const std::pair<QAction *, int16_t> items[] = {
            {mnuExp_Add, 271},     {mnuExp_Save, 272},   {mnuExp_Del, 273},  {mnuExp_DelDaySynch, 274},
            {mnuExp_DelAllSynch, 275}, {mnuExp_Exit, 278}, {mnuDays_Add, 280}, {mnuDays_Del, 281},
            {mnuDays_DelAll, 282}, {mnuSynch_Item, 285}, {mnuSynch_Day, 286}, {mnuHelp_Form, 288}};
        for (const auto &[a, id] : items)
            a->setText(GetLangString(id));
        // The title is the window's own name: it stays "Manage Daily Expenses" in every language.
        PayeePrompt = GetLangString(320);
        // A new row still showing the prompt shows it in the new language.
        m_day.SetPayeePrompt(PayeePrompt);
        for (int r = 0; r < m_day.Rows(); ++r)
            ShowCells(r);
    });
}

// ---- the day ------------------------------------------------------------------------------

void frmDailyExp::LoadDay(int32_t day)
{
    QString why;
    if (const int32_t err = m_day.Load(day, &why))
        qCWarning(lcExpenses, "the day's expenses: error %d: %s", err, qPrintable(why));
    ShowLoaded();
}

int frmDailyExp::CheckChanged() const
{
    return m_day.UnsavedRows();
}

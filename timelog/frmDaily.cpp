// The daily time-log window: its controls, loading a day into the grid, switching days,
// activation and closing.
#include "timelog/frmDaily.h"

#include "base/RequestGuard.h"
#include "base/ServiceRequests.h"
#include "base/modMain.h"
#include "platform/forms/Forms.h"
#include "resources/Pictures.h"
#include "store/modDBchr.h"
#include "timelog/DailyRules.h"
#include "timelog/TimelogLog.h"
#include "ui/EditorRow.h"
#include "ui/clsTimePicker.h"
#include "ui/ShowMsg.h"
#include "ui/WindowHelpers.h"
#include "ui/Frame.h"
#include "ui/Lists.h"
#include "ui/RowLook.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace modMain;
using namespace dailyrules;

namespace {

// The window fits the main window's document area with its frame.
constexpr int kFormWidth = 6300;
// Window height in twips; the editor frame's height is derived from it.
constexpr int kFormHeight = 5520;
// Height of the menu bar; the day row starts 120 twips below it.
constexpr int kMenuHeight = 330;
// Left edge shared by the grid, the row labels and the editor frame.
constexpr int kGridLeft = 120;
// Grid width; FitTopRows aligns the buttons to kGridLeft + kGridWidth.
constexpr int kGridWidth = 6060;
// Wide enough for "08:00:00" in the grid's font.
constexpr int kStartWidth = 1000;
// Together with kStartWidth, this fixes both the grid columns and the x of the headings above
// them.
constexpr int kEndWidth = 1100;

// A label or button that takes its caption from the string table by its tag; the design's
// caption stands until the table is read.
forms::Label *TaggedLabel(QWidget *parent, const char *name, int16_t tag, int left, int top, int width,
                          const char *caption)
{
    // Every tagged label is 255 twips tall, and the tag is stored as the decimal text of the id.
    auto *l = new forms::Label(parent);
    l->setObjectName(QString::fromLatin1(name));
    forms::SetTag(l, QString::number(tag));
    l->SetCaption(QString::fromLatin1(caption));
    forms::Move(l, left, top, width, 255);
    return l;
}

// Buttons are 360 twips tall and tagged like the labels.
QPushButton *TaggedButton(QWidget *parent, const char *name, int16_t tag, int left, int top, int width,
                          const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    forms::SetTag(b, QString::number(tag));
    forms::Move(b, left, top, width, 360);
    return b;
}

// Untagged and 300 twips tall; callers set read-only, visibility and filters themselves.
QLineEdit *Box(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(name);
    forms::Move(t, left, top, width, 300);
    return t;
}

} // namespace

frmDaily::frmDaily()
{
    // The day's rows. A send keeps the commands that would start another request or change the
    // rows off while its request waits; the window may even go meanwhile (the program ends).
    m_day = std::make_shared<DayModel>([this](const modHttp::ServiceRequest &request) {
        // hold lives until SendRequest returns, so the commands stay off for the whole request and
        // come back even when the window is gone.
        const Hold hold = HoldWhileSending();
        return modHttp::SendRequest(request, 4);
    });
    // A reply changes the row's picture at once.
    m_day->OnSendState([this](int row) { ShowRow(row); });

    setObjectName("frmDaily");
    setWindowTitle(QStringLiteral("Daily Time Log"));
    // Controls and menus must exist before AttachDay, which receives mnuLogs_Save and mnuLogs_Del,
    // and before ApplyLang fills their captions.
    CreateControls();
    CreateMenus();
    {
        // The hooks let the shared day handling call back into this window for loading, opening,
        // deleting and send states.
        ui::DayHooks hooks;
        // CheckChanged's result is handed over as a count of unsaved rows.
        hooks.unsavedRows = [this] { return int(CheckChanged()); };
        hooks.hasDay = [this] { return m_day->HasDay(); };
        hooks.loadDay = [this](int32_t day) { LoadDay(day); };
        hooks.openRow = [this](int row) { return FillEditor(row); };
        hooks.clearEditor = [this] { ClearEditor(); };
        hooks.closePopups = [this] { MyTree->setVisible(false); };
        // Finding the next or previous day goes straight to the store and needs nothing from the
        // window.
        hooks.nextPrevDay = [](const QDate &shown, bool next) { return modDBchr::GetNextPrevDailyDate(shown, next); };
        hooks.showNoDay = [this] { m_day->ShowNoDay(); };
        hooks.dayHasRows = [](const QDate &day) {
            return modDBchr::DayHasEntries(DateToLong(day), modDBchr::DayEntries::TimeLog);
        };
        hooks.refillDays = [this] { RefillDays(); };
        hooks.deleteDays = [this](bool allDays, QString *why) { return DeleteDays(allDays, why); };
        hooks.deleteFailed = [this](bool allDays, int32_t error, const QString &why) { DeleteFailed(allDays, error, why); };
        hooks.takeSendStates = [this] { return TakeSendStates(); };
        hooks.busyChanged = [this] { ApplyBusy(); };
        hooks.storedElsewhere = [this](int32_t day) { ShowStoredEntries(day); };
        // From here on, the shared day handling drives loading, switching and deleting days
        // through the hooks above.
        AttachDay(this, std::move(hooks),
                  {.switchDrop = 1035, .switchDropOne = 1881, .droppedBySend = 1910, .noDayIcon = 16, .deleteAllIcon = 49},
                  mnuLogs_Save, mnuLogs_Del);
    }
    PlaceInMainWindow(QStringLiteral("frmDailySub"));

    // The main frame supplies the tree's images below.
    ui::Frame *main = ui::TheFrame();
    // Form_Activate runs on every activation of this window, not only on the first.
    OnActivation([this] { Form_Activate(); });

    // Load, in order: captions, the new-entry name, the task tree, the day buttons, the grid,
    // the day list, the editor's commands, then the shown day.
    ApplyLang();
    NewEntryName = GetLangString(255, false);
    m_day->SetNewEntryName(NewEntryName);
    // The image list is set before FillProjectTree so that the filled nodes can show their
    // pictures.
    MyTree->SetImageList(main->TreeImages());
    ui::FillProjectTree(MyTree, false, false);
    // The tree stays hidden until btnDown drops it down.
    MyTree->setVisible(false);
    // Both day arrows start disabled.
    btnNP[0]->setEnabled(false);
    btnNP[1]->setEnabled(false);

    // m_digits[i] is the picture for digit i, taken from pictures 216 to 225 in order.
    for (int i = 0; i < 10; ++i)
        m_digits[size_t(i)] = res::Picture(216 + i);
    // Every duration picture starts at 0 until a row is opened.
    for (auto *pair : {&hr, &mn, &sc})
        for (QLabel *img : *pair)
            img->setPixmap(m_digits[0]);

    // All columns start at zero width, so only the four set below are visible; the others still
    // hold data.
    lstLog->SetCols(ColCount);
    lstLog->SetRows(0);
    for (int c = 0; c < ColCount; ++c)
        lstLog->SetColWidth(c, 0);
    lstLog->SetColWidth(ColPicture, 300);
    lstLog->SetColWidth(ColStartText, kStartWidth);
    lstLog->SetColWidth(ColEndText, kEndWidth);
    // The name column takes what remains: 6060 − 1000 − 1100 − 330 − 300 = 3330 twips. The same
    // 330 offsets the headings.
    lstLog->SetColWidth(ColName, kGridWidth - kStartWidth - kEndWidth - 330 - 300);
    lstLog->SetColAlignment(ColEndText, forms::FlexGrid::AlignLeftCenter);
    lstLog->SetColAlignment(ColPicture, forms::FlexGrid::AlignCenterCenter);

    ui::FillRecordedDatesCombo(cmbDays);
    const int32_t today = DateToLong(QDate::currentDate());
    // Today is added when the list lacks it, so the list always holds today.
    if (FindComboData(today, cmbDays) < 0)
        AddDateItem(today, cmbDays);

    // Delete and Save start off, and so do the comments, until a row is opened.
    SetDelWanted(false);
    SetSaveWanted(false);
    txtComments->setEnabled(false);

    // Opens on the last day of the list: today when it has no entries, else the latest day.
    cmbDays->SetListIndex(cmbDays->ListCount() - 1);
    // The form is marked loaded only after everything above is built and filled.
    FormLoaded[fiDaily] = true;
}

frmDaily::~frmDaily()
{
    // A send under way keeps the rows; there is no grid left to show them.
    m_day->OnSendState({});
    FormLoaded[fiDaily] = false;
    // The window is removed from the shared bookkeeping as it goes.
    Forget(this);
}

void frmDaily::CreateControls()
{
    // The design size is also the minimum, so the window never shrinks below its layout.
    resize(forms::TwipsToPixels(kFormWidth), forms::TwipsToPixels(kFormHeight));
    setMinimumSize(size());

    // ---- the day ------------------------------------------------------------------------
    const int dayTop = kMenuHeight + 120;
    TaggedLabel(this, "lblSelectDate", 230, kGridLeft, dayTop + 40, 1250, "Select a Date:");
    cmbDays = new forms::ComboBox(this);
    cmbDays->setObjectName("cmbDays");
    forms::Move(cmbDays, 1390, dayTop, 1580, 330);
    // btnNP[0] is "<" and btnNP[1] is ">", at x 3010 and 3370.
    for (int i = 0; i < 2; ++i) {
        btnNP[i] = new QPushButton(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), this);
        btnNP[i]->setObjectName(QStringLiteral("btnNP_%1").arg(i));
        forms::Move(btnNP[i], 3010 + i * 360, dayTop, 340, 330);
    }
    btnNewDate = TaggedButton(this, "btnNewDate", 231, 3770, dayTop, 1180, "New Day");
    btnDelDate = TaggedButton(this, "btnDelDate", 232, 5010, dayTop, 1170, "Delete Day");

    // logTop = 450 + 450 = 900 twips. The entry buttons sit 40 twips higher to line up with the
    // label beside them.
    const int logTop = dayTop + 450;
    btnAdd = TaggedButton(this, "btnAdd", 900, 3010, logTop - 40, 770, "New");
    btnSave = TaggedButton(this, "btnSave", 903, 3800, logTop - 40, 770, "Save");
    btnDel = TaggedButton(this, "btnDel", 904, 4590, logTop - 40, 770, "Delete");
    btnExit = TaggedButton(this, "btnExit", 905, 5380, logTop - 40, 800, "Close");
    connect(btnAdd, &QPushButton::clicked, this, &frmDaily::btnAdd_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmDaily::btnSave_Click);
    connect(btnDel, &QPushButton::clicked, this, &frmDaily::btnDel_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmDaily::btnExit_Click);
    // Mouse tracking plus the filter let this window see hover moves over btnAdd without a press.
    btnAdd->setMouseTracking(true);
    btnAdd->installEventFilter(this);

    // ---- the day's entries ------------------------------------------------------------------
    TaggedLabel(this, "lblLogs", 233, kGridLeft, logTop, 1250, "Logs:");
    lblDay = new forms::Label(this);
    lblDay->setObjectName("lblDay");
    QFont bold = lblDay->font();
    bold.setBold(true);
    lblDay->setFont(bold);
    forms::Move(lblDay, 1400, logTop, 1560, 255);
    // Column headings stand above the grid, over the visible columns.
    TaggedLabel(this, "lblHeadActivity", 203, kGridLeft + 330, logTop + 430, 3000, "Activity");
    // Start heading x = 120 + 6060 − 1000 − 1100 − 330 = 3750 twips.
    TaggedLabel(this, "lblHeadStart", 201, kGridLeft + kGridWidth - kStartWidth - kEndWidth - 330, logTop + 430,
                kStartWidth, "Start");
    // End heading x = 120 + 6060 − 1100 − 330 = 4750 twips.
    TaggedLabel(this, "lblHeadEnd", 202, kGridLeft + kGridWidth - kEndWidth - 330, logTop + 430, kEndWidth, "End");

    lstLog = new forms::FlexGrid(this);
    lstLog->setObjectName("lstLog");
    lstLog->SetFlexSelectionMode(forms::FlexGrid::SelectionByRow);
    lstLog->SetBackColor(16312534);
    // The grid spans 1580 to 3140 twips from the top.
    forms::Move(lstLog, kGridLeft, logTop + 680, kGridWidth, 1560);
    connect(lstLog, &forms::FlexGrid::MouseMove, this, &frmDaily::lstLog_MouseMove);
    // The filter lets this window see the grid's key and mouse events before the grid does.
    lstLog->installEventFilter(this);

    // ---- the editor strip -----------------------------------------------------------------
    CreateEditor(logTop + 680 + 1620);
}

void frmDaily::CreateEditor(int editTop)
{
    frEdit = new QGroupBox(this);
    frEdit->setObjectName("frEdit");
    forms::SetTag(frEdit, QStringLiteral("220"));
    frEdit->setTitle(QStringLiteral("Edit selected Activity"));
    // The frame's height is the rest of the window less 60 twips: 5520 − 3200 − 60 = 2260.
    forms::Move(frEdit, kGridLeft, editTop, kGridWidth, kFormHeight - editTop - 60);

    TaggedLabel(frEdit, "lblProject", 951, 2550, 300, 850, "Project:");
    lProj = new forms::Label(frEdit);
    lProj->setObjectName("lProj");
    forms::Move(lProj, 3450, 300, 2450, 255);
    // Clicking the project label closes the dropped-down tree.
    connect(lProj, &forms::Label::Click, this, [this] { MyTree->setVisible(false); });
    TaggedLabel(frEdit, "lblTask", 953, 2550, 660, 850, "Task:");
    lTask = new forms::Label(frEdit);
    lTask->setObjectName("lTask");
    forms::Move(lTask, 3450, 660, 2150, 255);
    btnDown = new QToolButton(frEdit);
    btnDown->setObjectName("btnDown");
    btnDown->setArrowType(Qt::DownArrow);
    forms::Move(btnDown, 5650, 620, 300, 300);
    connect(btnDown, &QToolButton::clicked, this, &frmDaily::btnDown_Click);

    // The times are only ever written by the picker, which the labels open.
    lblStart = TaggedLabel(frEdit, "lblStart", 204, 120, 300, 1250, "Start Time:");
    txtStart = Box(frEdit, QStringLiteral("txtStart"), 1400, 270, 1000);
    lblEnd = TaggedLabel(frEdit, "lblEnd", 205, 120, 660, 1250, "End Time:");
    txtEnd = Box(frEdit, QStringLiteral("txtEnd"), 1400, 630, 1000);
    for (forms::Label *l : {lblStart, lblEnd}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        // The time labels stay disabled until a row is opened, so the picker cannot be reached on
        // an empty editor.
        l->setEnabled(false);
    }
    for (QLineEdit *box : {txtStart, txtEnd}) {
        box->setReadOnly(true);
        // Read-only boxes still take focus on a click, and their events pass through this window's
        // filter.
        box->setFocusPolicy(Qt::ClickFocus);
        box->installEventFilter(this);
    }
    connect(lblStart, &forms::Label::Click, this, &frmDaily::lblStart_Click);
    connect(lblEnd, &forms::Label::Click, this, &frmDaily::lblEnd_Click);
    // textChanged also fires on programmatic setText, so the picker's writes reach these handlers.
    connect(txtStart, &QLineEdit::textChanged, this, &frmDaily::txtStart_Change);
    connect(txtEnd, &QLineEdit::textChanged, this, &frmDaily::txtEnd_Change);

    // The duration: three hidden number boxes, drawn as two digit pictures each.
    TaggedLabel(frEdit, "lblDuration", 213, 120, 1020, 1250, "Duration:");
    picTimer = new QWidget(frEdit);
    picTimer->setObjectName("picTimer");
    forms::Move(picTimer, 1400, 960, 2700, 400);
    // The three unit labels take their captions from string ids 209 to 211 once the table is read.
    static const int16_t unitTags[3] = {209, 210, 211};
    // pairs[i] is the picture pair drawn for hidden box txtH[i], in hour, minute, second order.
    std::array<QLabel *, 2> *pairs[3] = {&hr, &mn, &sc};
    static const char *pairNames[3] = {"hr", "mn", "sc"};
    for (int i = 0; i < 3; ++i) {
        // The hidden boxes sit 900 twips apart at x 1400, 2300 and 3200, and hold the text the
        // pictures show.
        txtH[i] = Box(frEdit, QStringLiteral("txtH_%1").arg(i), 1400 + i * 900, 990, 500);
        txtH[i]->setVisible(false);
        // i is captured by value, so each box reports its own index to txtH_Change.
        connect(txtH[i], &QLineEdit::textChanged, this, [this, i] { txtH_Change(i); });
        for (int d = 0; d < 2; ++d) {
            auto *img = new QLabel(picTimer);
            img->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(pairNames[i])).arg(d));
            // Each digit is 240 twips wide, so a pair spans 480 twips of its 900-twip slot, and
            // the unit label sits at 520.
            forms::Move(img, i * 900 + d * 240, 20, 240, 360);
            (*pairs[i])[size_t(d)] = img;
        }
        auto *unit = new forms::Label(picTimer);
        unit->setObjectName(QStringLiteral("lblUnit_%1").arg(i));
        forms::SetTag(unit, QString::number(unitTags[i]));
        static const char *unitCaptions[3] = {"h", "m", "s"};
        unit->SetCaption(QString::fromLatin1(unitCaptions[i]));
        forms::Move(unit, i * 900 + 520, 140, 330, 255);
    }

    TaggedLabel(frEdit, "lblComments", 956, 120, 1420, 1500, "Comments:");
    txtComments = new QPlainTextEdit(frEdit);
    txtComments->setObjectName("txtComments");
    // The comments fill the frame below their label: the frame height less 1800 twips.
    forms::Move(txtComments, 120, 1680, kGridWidth - 240, forms::Height(frEdit) - 1800);
    txtComments->installEventFilter(this);
    connect(txtComments, &QPlainTextEdit::textChanged, this, &frmDaily::txtComments_Change);

    // The time picker opens under the box it was opened on.
    picPicker = clsTimePicker::CreateControls(frEdit);
    forms::Move(picPicker, 1400, 960);
    m_Picker = new clsTimePicker(this);
    m_Picker->SetFrm(this);
    // The exit label is looked up by name; when the picker has none, no exit handler is connected.
    if (auto *exit = picPicker->findChild<forms::Label *>(QStringLiteral("lblExit")))
        connect(exit, &forms::Label::Click, this, &frmDaily::lblExit_Click);

    // The task tree drops down over the editor strip, from the time boxes to the window's right
    // edge: wide enough for a project, its task and its category by name.
    MyTree = new forms::TreeView(this);
    MyTree->setObjectName("MyTree");
    MyTree->SetWholeNames();
    // For editTop 3200 the tree sits at x 1520, is 4660 twips wide and is 5520 − 3200 − 1020 =
    // 1300 twips tall.
    forms::Move(MyTree, kGridLeft + 1400, editTop + 960, kGridWidth - 1400, kFormHeight - editTop - 1020);
    connect(MyTree, &forms::TreeView::NodeClick, this, &frmDaily::MyTree_NodeClick);
}

void frmDaily::CreateMenus()
{
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName("mnuBar");
    // This keeps the bar inside the window on platforms that would move it to a global menu bar.
    mnuBar->setNativeMenuBar(false);
    forms::Move(mnuBar, 0, 0, kFormWidth, kMenuHeight);
    // A null handler leaves the action unconnected, for entries driven from elsewhere.
    const auto item = [this](QMenu *menu, const char *name, void (frmDaily::*handler)()) {
        QAction *a = menu->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The menu and its menu action share one object name, so a lookup by name finds either.
    const auto menu = [this](const char *name, const char *caption, void (frmDaily::*onShow)()) {
        QMenu *m = mnuBar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        if (onShow)
            connect(m, &QMenu::aboutToShow, this, onShow);
        return m;
    };
    const auto caption = [](QAction *a, const char *text) {
        a->setText(QString::fromLatin1(text));
        return a;
    };
    mnuLogs = menu("mnuLogs", "Logs", &frmDaily::mnuLogs_Click);
    mnuLogs_Add = caption(item(mnuLogs, "mnuLogs_Add", &frmDaily::mnuLogs_Add_Click), "Add New");
    mnuLogs_Save = caption(item(mnuLogs, "mnuLogs_Save", &frmDaily::mnuLogs_Save_Click), "Save");
    mnuLogs_Del = caption(item(mnuLogs, "mnuLogs_Del", &frmDaily::mnuLogs_Del_Click), "Delete Selected");
    mnuLogs_DelAll = caption(item(mnuLogs, "mnuLogs_DelAll", &frmDaily::mnuLogs_DelAll_Click), "Delete All Day Logs");
    mnuLogs->addSeparator();
    mnuLogs_FreeBusy = caption(item(mnuLogs, "mnuLogs_FreeBusy", &frmDaily::mnuLogs_FreeBusy_Click), "Free/Busy Time");
    mnuLogs_FreeBusy->setCheckable(true);
    // toggled follows every change of the check mark, including one set from code, apart from the
    // click handler.
    connect(mnuLogs_FreeBusy, &QAction::toggled, this, [this](bool on) { m_day->SetFreeTimeShown(on); });
    mnuLogs->addSeparator();
    mnuLogs_Exit = caption(item(mnuLogs, "mnuLogs_Exit", &frmDaily::btnExit_Click), "Close Form");
    mnuDays = menu("mnuDays", "Days", &frmDaily::mnuDays_Click);
    // The day editor runs the Days menu's entries.
    mnuDays_Add = caption(item(mnuDays, "mnuDays_Add", nullptr), "Add New");
    mnuDays_Del = caption(item(mnuDays, "mnuDays_Del", nullptr), "Delete Day");
    mnuDays_DelAll = caption(item(mnuDays, "mnuDays_DelAll", nullptr), "Delete All Days");
    mnuSynch = menu("mnuSynch", "Synch", &frmDaily::mnuSynch_Click);
    mnuSynch_Item = caption(item(mnuSynch, "mnuSynch_Item", &frmDaily::mnuSynch_Item_Click), "Synchronize Item");
    mnuSynch_Day = caption(item(mnuSynch, "mnuSynch_Day", &frmDaily::mnuSynch_Day_Click), "Synchronize Day");
    mnuHelp = menu("mnuHelp", "Help", nullptr);
    mnuHelp_Video = caption(item(mnuHelp, "mnuHelp_Video", &frmDaily::mnuHelp_video_Click), "Show Help Video");
    mnuHelp_Form = caption(item(mnuHelp, "mnuHelp_Form", &frmDaily::mnuHelp_Form_Click), "Help on this Form");
}

void frmDaily::ApplyLang()
{
    ApplyLangOrTell([&] {
        // The day label keeps its day key in its tag.
        ApplyTagCaptions(this, false, [](const QWidget *w) { return w->objectName() == QLatin1String("lblDay"); });
        // The title of the window and of its frame in the main window.
        setWindowTitle(GetLangString(1037, false));
        // When the menus are not built yet, captions stop here and the rows are not re-shown.
        if (!mnuLogs)
            return;
        const std::pair<QMenu *, int16_t> menus[] = {
            {mnuLogs, 270}, {mnuDays, 279}, {mnuSynch, 284}, {mnuHelp, 287}};
        const std::pair<QAction *, int16_t> items[] = {
            {mnuLogs_Add, 271},  {mnuLogs_Save, 272},  {mnuLogs_Del, 273},    {mnuLogs_DelAll, 276},
            {mnuLogs_FreeBusy, 277}, {mnuLogs_Exit, 278}, {mnuDays_Add, 280}, {mnuDays_Del, 281},
            {mnuDays_DelAll, 282}, {mnuSynch_Item, 285}, {mnuSynch_Day, 286}, {mnuHelp_Video, 977},
            {mnuHelp_Form, 288}};
        for (const auto &[m, id] : menus)
            m->setTitle(GetLangString(id, false));
        for (const auto &[a, id] : items)
            a->setText(GetLangString(id, false));
        // Rows that hold no entry and no task yet carry the name in the new language.
        NewEntryName = GetLangString(255, false);
        m_day->SetNewEntryName(NewEntryName);
        // Rows are redrawn to carry the new name, and the top rows are refitted because caption
        // widths change with the language.
        ShowRows();
        FitTopRows();
    });
}

void frmDaily::FitTopRows()
{
    // The two rows above the grid follow their captions' widths in every language: labels and
    // lists from the left, the buttons from the right edge of the grid.
    const int gap = forms::TwipsToPixels(60);
    const int right = forms::TwipsToPixels(kGridLeft + kGridWidth);
    const auto fitLabel = [](QWidget *l) { l->resize(l->sizeHint().width(), l->height()); };
    // The buttons are laid out right to left from the grid's right edge. Each is its text width
    // plus padding, at least 600 twips, with 15 twips between them.
    const auto fitButtons = [&](std::initializer_list<QPushButton *> buttons, int padding) {
        int x = right;
        for (auto it = std::rbegin(buttons); it != std::rend(buttons); ++it) {
            QPushButton *b = *it;
            const int w = qMax(b->fontMetrics().horizontalAdvance(b->text()) + padding, forms::TwipsToPixels(600));
            x -= w;
            b->setGeometry(x, b->y(), w, b->height());
            x -= forms::TwipsToPixels(15);
        }
    };
    // The label is found by name because TaggedLabel's result was not kept; without it, the day
    // list and arrows keep their design places.
    if (auto *label = findChild<QWidget *>(QStringLiteral("lblSelectDate"))) {
        fitLabel(label);
        cmbDays->move(label->geometry().right() + gap, cmbDays->y());
        btnNP[0]->move(cmbDays->geometry().right() + gap, btnNP[0]->y());
        btnNP[1]->move(btnNP[0]->geometry().right() + forms::TwipsToPixels(20), btnNP[1]->y());
    }
    fitButtons({btnNewDate, btnDelDate}, forms::TwipsToPixels(150));
    if (auto *label = findChild<QWidget *>(QStringLiteral("lblLogs"))) {
        fitLabel(label);
        lblDay->move(label->geometry().right() + gap, lblDay->y());
    }
    // The shown day must stay readable beside the entry buttons whatever day it is: room for
    // the widest date of the year, the buttons' margins narrowed where a language needs it.
    int dayWidth = 0;
    // Day 28 exists in every month, so the twelve dates of 2000 give the widest date the format
    // can produce.
    for (int month = 1; month <= 12; ++month)
        dayWidth = qMax(dayWidth, lblDay->fontMetrics().horizontalAdvance(ShortDateText(QDate(2000, month, 28))));
    dayWidth += forms::TwipsToPixels(30);
    // The padding narrows from 150 to 90 to 45, stopping at the first that leaves room. If none
    // does, 45 stays.
    for (int padding : {150, 90, 45}) {
        fitButtons({btnAdd, btnSave, btnDel, btnExit}, forms::TwipsToPixels(padding));
        if (lblDay->x() + dayWidth + gap <= btnAdd->x())
            break;
    }
    // The label keeps at least dayWidth even if it reaches under btnAdd; otherwise it stretches up
    // to the gap before btnAdd.
    lblDay->resize(qMax(dayWidth, btnAdd->x() - gap - lblDay->x()), lblDay->height());
}

void frmDaily::SetColorsAndPics(int row)
{
    // The picture sits centred; the picture cell takes the row's colours too.
    static const ui::RowPainting painting{ColPicture, forms::FlexGrid::AlignCenterCenter, ColPicture};
    ui::PaintRows(*lstLog, row, painting, [this](int r) -> std::optional<ui::RowState> {
        // A grid row the model does not hold is left unpainted.
        if (!m_day->IsRow(r))
            return std::nullopt;
        const DayModel::Row &shown = m_day->At(r);
        // A row without a send state is painted as not sent.
        return ui::RowState{shown.taskId.has_value(), shown.chk.value_or(SendState::NotSent)};
    });
}

void frmDaily::ShowRows()
{
    // The row count is set first so that ShowCells' bounds check lets every row through.
    lstLog->SetRows(m_day->Rows());
    for (int r = 0; r < m_day->Rows(); ++r)
        ShowCells(r);
    SetColorsAndPics(-1);
}

void frmDaily::ShowRow(int row)
{
    // A count mismatch means rows were added or removed, so the whole grid is redrawn instead of
    // one row.
    if (lstLog->Rows() != m_day->Rows()) {
        ShowRows();
        return;
    }
    if (!m_day->IsRow(row))
        return;
    ShowCells(row);
    SetColorsAndPics(row);
}

void frmDaily::ShowCells(int row)
{
    // Both the model and the grid must hold the row; either one may lag the other.
    if (!m_day->IsRow(row) || row >= lstLog->Rows())
        return;
    const DayModel::Row &r = m_day->At(row);
    lstLog->SetTextMatrix(row, ColName, r.name);
    lstLog->SetTextMatrix(row, ColStartText, r.startText);
    lstLog->SetTextMatrix(row, ColEndText, r.endText);
}

void frmDaily::FollowRows(const DayModel::RowMap &map)
{
    // map holds each old row's new index. With map {2, -1, 0}, row 0 becomes 2, row 1 is gone
    // (-1), and any row past the end gives -1.
    const auto follow = [&](int row) { return row >= 0 && row < int(map.size()) ? map[size_t(row)] : -1; };
    // The current row and its selection shape are read before ShowRows rebuilds the grid.
    const int current = follow(lstLog->Row());
    // A whole row selected stays selected whole.
    const bool wholeRow = lstLog->Row() >= 0 && lstLog->RowSel() == lstLog->Row() && lstLog->Col() == 0
                          && lstLog->ColSel() == lstLog->Cols() - 1;
    // The open row is moved before the redraw, so the editor keeps pointing at the same entry.
    FollowOpenRow(follow(OpenRow()));
    ShowRows();
    // When the current row was removed, the selection stays as the rebuilt grid leaves it.
    if (current < 0)
        return;
    if (lstLog->Row() != current)
        lstLog->SetRow(current);
    if (wholeRow) {
        lstLog->SetCol(0);
        lstLog->SetColSel(lstLog->Cols() - 1);
    }
}

void frmDaily::ShowLoaded()
{
    const bool redraw = lstLog->Redraw();
    // Drawing is off while the rows are cleared and refilled, then restored to its earlier setting
    // rather than forced on.
    lstLog->SetRedraw(false);
    // Clearing to zero rows first drops the old day's cells before the new ones are written.
    lstLog->SetRows(0);
    ShowRows();
    if (lstLog->Rows() > 0)
        lstLog->SetRow(0);
    lstLog->SetRedraw(redraw);
}

bool frmDaily::LoadDailyLog()
{
    QString why;
    const int32_t error = m_day->Reload(&why);
    // The grid shows what could be read.
    if (error != 0)
        qCWarning(lcTimelog, "the day's entries: error %d: %s", error, qPrintable(why));
    ShowLoaded();
    // Returns true when reading failed, even though the grid shows what was read.
    return error != 0;
}

void frmDaily::LoadDay(int32_t day)
{
    // The picker is hidden first so it is not left open over the row of a different day.
    m_Picker->Hide();
    QString why;
    // The grid shows what could be read.
    if (const int32_t error = m_day->Load(day, &why))
        qCWarning(lcTimelog, "the day's entries: error %d: %s", error, qPrintable(why));
    ShowLoaded();
    // Loading replaces the rows, so the free-time rows are added again after each load while the
    // option is on.
    if (mnuLogs_FreeBusy->isChecked())
        AddFreeTime();
    if (lstLog->Rows() > 0)
        lstLog->SetRowSel(0);
}

void frmDaily::Form_Activate()
{
    ui::TheFrame()->MarkToolbarEntry(1);
    // The day is read again only when that loses no edit, and not while a request may still
    // write into its rows.
    if (mnuLogs_FreeBusy->isChecked() && CheckChanged() == 0 && !Busy()) {
        // The grid is hidden from the reload until the free time is added again, so the half-built
        // rows are not shown.
        lstLog->setVisible(false);
        LoadDailyLog();
        AddFreeTime();
        lstLog->setVisible(true);
        // The rows are new: what the editor showed is no longer the current row.
        CloseRow();
    }
    // The row colours and pictures are reapplied on each activation, whether or not the day was
    // reloaded.
    if (lstLog->Rows() > 0)
        SetColorsAndPics(-1);
}

bool frmDaily::QueryUnload()
{
    // The tree is closed before asking, and stays closed even if closing is refused.
    MyTree->setVisible(false);
    return MayDropEdits(true);
}

void frmDaily::btnExit_Click()
{
    // The menu's Close Form entry runs this too; Unload runs only once CloseAfterAsking allows it.
    CloseAfterAsking(&frmDaily::Unload);
}

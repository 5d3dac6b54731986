/*
 * A modal calculator dialog that sits over an amount box. CalcFace paints the keypad and the
 * display well, and transparent labels laid on the same twip places take the clicks. Each click or
 * typed key goes to the CalcEngine in m_calc, then Show copies its display and memory marker back
 * to the widgets and returns the focus to the hidden key box. That box's event filter turns keys
 * into the same click handlers. Calculate loads the dialog, seeds engine and display from the
 * box's text, runs it modally and unloads it; only OK writes a result back.
 */
#include "expenses/frmCalc.h"

#include "base/modMain.h"
#include "platform/forms/Label.h"
#include "platform/forms/Units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

namespace {

// Places on the keypad, in twips.
struct Place {
    // The painted faces and the clickable labels are both placed from one Place, so the picture
    // and the hit area cannot drift apart.
    int left, top, width, height;
};
// The whole keypad face in twips; the dialog's fixed size is taken from it.
constexpr int kFaceWidth = 1410, kFaceHeight = 1935;
constexpr int kKeyW = 285, kKeyH = 195;
// Indexed by digit: entry i is digit i's key, and entry 10 is the decimal separator's key under
// the 0 row.
constexpr Place kDigits[11] = {{75, 1425, kKeyW, kKeyH},  {75, 1200, kKeyW, kKeyH},  {405, 1200, kKeyW, kKeyH},
                               {720, 1200, kKeyW, kKeyH}, {75, 975, kKeyW, kKeyH},   {405, 975, kKeyW, kKeyH},
                               {720, 975, kKeyW, kKeyH},  {75, 750, kKeyW, kKeyH},   {405, 750, kKeyW, kKeyH},
                               {720, 750, kKeyW, kKeyH},  {405, 1425, kKeyW, kKeyH}};
// Same order as the f handlers and the painted signs: equals, add, subtract, multiply, divide.
constexpr Place kFunctions[5] = {{720, 1440, kKeyW, kKeyH}, {1020, 1440, 300, kKeyH}, {1020, 1200, 300, kKeyH},
                                 {1020, 975, 300, kKeyH},   {1020, 750, 300, kKeyH}};
constexpr Place kMemory[3] = {{75, 525, kKeyW, kKeyH}, {405, 525, kKeyW, kKeyH}, {720, 525, kKeyW, kKeyH}};
constexpr Place kClear{1035, 525, kKeyW, kKeyH};
constexpr Place kOK{480, 1650, 405, kKeyH};
constexpr Place kOutp{165, 150, 1095, 255};
constexpr Place kMem{105, 435, 120, 60};
constexpr Place kKeyBox{1300, 1700, 45, 45};

// Converts a twip Place into the painter's pixel rectangle.
QRectF PixelRect(const Place &p)
{
    return QRectF(forms::TwipsToPixelsF(p.left), forms::TwipsToPixelsF(p.top), forms::TwipsToPixelsF(p.width),
                  forms::TwipsToPixelsF(p.height));
}

void Put(QWidget *w, const Place &p)
{
    forms::Move(w, p.left, p.top, p.width, p.height);
}

// The keypad: a panel, the display's well, and each key's face with its sign. The keys
// themselves are the transparent labels laid over these faces.
class CalcFace : public QWidget {
public:
    explicit CalcFace(QWidget *parent) : QWidget(parent) {}

protected:
    static void Key(QPainter &p, const Place &place, const QString &sign, const QColor &top, const QColor &bottom)
    {
        // Shrinking by half a pixel puts the 1-pixel antialiased border on pixel centres, so it
        // draws crisp rather than blurred over two pixels.
        const QRectF r = PixelRect(place).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient shade(r.topLeft(), r.bottomLeft());
        shade.setColorAt(0, top);
        shade.setColorAt(1, bottom);
        p.setPen(QPen(QColor(0x6b, 0x76, 0x86), 1));
        p.setBrush(shade);
        p.drawRoundedRect(r, 2.5, 2.5);
        p.setPen(QColor(0x1c, 0x24, 0x30));
        p.drawText(r, Qt::AlignCenter, sign);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF all(0, 0, width(), height());
        QLinearGradient panel(all.topLeft(), all.bottomLeft());
        panel.setColorAt(0, QColor(0xdf, 0xe6, 0xef));
        panel.setColorAt(1, QColor(0xbc, 0xc8, 0xd6));
        p.fillRect(all, panel);
        // The display's well.
        const QRectF well = PixelRect(kOutp).adjusted(-2, -2, 2, 2);
        p.setPen(QPen(QColor(0x55, 0x60, 0x70), 1));
        p.setBrush(QColor(0xf4, 0xf8, 0xee));
        p.drawRoundedRect(well, 2, 2);

        QFont font = p.font();
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        const QColor light(0xfb, 0xfc, 0xfe), dark(0xd5, 0xdc, 0xe6);
        const QColor fnTop(0xe9, 0xf0, 0xfb), fnBottom(0xb9, 0xcb, 0xe6);
        const QColor memTop(0xf1, 0xf1, 0xe4), memBottom(0xd6, 0xd6, 0xb9);
        // Digits 0 to 9 use their index as the sign, matching kDigits' order.
        for (int i = 0; i < 10; ++i)
            Key(p, kDigits[i], QString::number(i), light, dark);
        // The decimal key shows the person's separator, with "." when none is set.
        const QString dec = modMain::DecimalSep.isEmpty() ? QStringLiteral(".") : modMain::DecimalSep;
        Key(p, kDigits[10], dec, light, dark);
        // Minus, times and divide use their typographic signs rather than ASCII.
        static const QString signs[5] = {QStringLiteral("="), QStringLiteral("+"), QStringLiteral("\u2212"),
                                         QStringLiteral("\u00d7"), QStringLiteral("\u00f7")};
        for (int i = 0; i < 5; ++i)
            Key(p, kFunctions[i], signs[i], fnTop, fnBottom);
        static const QString mem[3] = {QStringLiteral("MR"), QStringLiteral("M\u2212"), QStringLiteral("M+")};
        for (int i = 0; i < 3; ++i)
            Key(p, kMemory[i], mem[i], memTop, memBottom);
        Key(p, kClear, QStringLiteral("C"), QColor(0xfb, 0xe4, 0xdc), QColor(0xe8, 0xb4, 0xa4));
        Key(p, kOK, QStringLiteral("OK"), QColor(0xe2, 0xf3, 0xdc), QColor(0xa9, 0xd6, 0x9a));
    }
};

// Each key is an invisible label with a pointing cursor, so the click lands on the label while the
// face painted beneath shows through.
forms::Label *KeyLabel(QWidget *parent, const QString &name, const Place &place)
{
    auto *l = new forms::Label(parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    l->setCursor(Qt::PointingHandCursor);
    Put(l, place);
    return l;
}

} // namespace

frmCalc::frmCalc()
{
    setObjectName("frmCalc");
    setWindowTitle(modMain::GetLangString(1711, true));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *face = new CalcFace(this);
    face->setObjectName("Calc");
    // The face fills the dialog, and the dialog is fixed to the face's size, so no resizing can
    // expose unpainted area.
    Put(face, {0, 0, kFaceWidth, kFaceHeight});
    setFixedSize(face->size());

    for (int i = 0; i <= 10; ++i) {
        b[size_t(i)] = KeyLabel(face, QStringLiteral("b_%1").arg(i), kDigits[i]);
        // i is captured by value, so each label reports its own index to the shared handler.
        connect(b[size_t(i)], &forms::Label::Click, this, [this, i] { b_Click(i); });
    }
    for (int i = 0; i < 5; ++i) {
        f[size_t(i)] = KeyLabel(face, QStringLiteral("f_%1").arg(i), kFunctions[i]);
        connect(f[size_t(i)], &forms::Label::Click, this, [this, i] { f_Click(i); });
    }
    for (int i = 0; i < 3; ++i) {
        m[size_t(i)] = KeyLabel(face, QStringLiteral("m_%1").arg(i), kMemory[i]);
        connect(m[size_t(i)], &forms::Label::Click, this, [this, i] { m_Click(i); });
    }
    lClear = KeyLabel(face, QStringLiteral("lClear"), kClear);
    connect(lClear, &forms::Label::Click, this, &frmCalc::lClear_Click);
    lOK = KeyLabel(face, QStringLiteral("lOK"), kOK);
    connect(lOK, &forms::Label::Click, this, &frmCalc::lOK_Click);

    // The starting text is replaced by Calculate with the amount box's text before the dialog
    // shows.
    lOutp = new forms::Label(QStringLiteral("0.00"), face);
    lOutp->setObjectName("lOutp");
    lOutp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont display = lOutp->font();
    display.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    display.setPixelSize(13);
    display.setBold(true);
    lOutp->setFont(display);
    lOutp->setContentsMargins(0, 0, 2, 0);
    Put(lOutp, kOutp);

    auto *mem = new QLabel(QStringLiteral("M"), face);
    mem->setObjectName("shMem");
    mem->setAlignment(Qt::AlignCenter);
    QFont small = mem->font();
    small.setPixelSize(8);
    small.setBold(true);
    mem->setFont(small);
    mem->setStyleSheet(QStringLiteral("color: #1d4f91;"));
    Put(mem, kMem);
    // Hidden until Show finds the engine holding a memory value.
    mem->setVisible(false);
    shMem = mem;

    // The key box is tiny and out of the way, but takes the focus and the keys.
    txtKey = new QLineEdit(face);
    txtKey->setObjectName("txtKey");
    txtKey->setFrame(false);
    txtKey->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"));
    Put(txtKey, kKeyBox);
    // The dialog filters the key box's events, so typed keys work the calculator instead of
    // editing the box.
    txtKey->installEventFilter(this);
    txtKey->setFocus();
}

frmCalc::~frmCalc()
{
    Forget(this);
}

// Returns false at once for a null box, without loading the dialog.
bool frmCalc::Calculate(QLineEdit *amountBox)
{
    if (!amountBox)
        return false;
    frmCalc *w = Get();
    w->AmountBox = amountBox;
    // Over the amount box, inside the screen.
    QPoint at = amountBox->mapToGlobal(QPoint(0, 0));
    if (QScreen *screen = amountBox->screen()) {
        const QRect room = screen->availableGeometry();
        // Clamps x so the dialog's right edge stays on the screen; std::max keeps the upper bound
        // at or above the lower one when the dialog is wider than the room. For example, with room
        // 0 to 1919 and a width of 300, a box at x 1800 puts the dialog at 1619.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - w->width())));
        // The same for y, keeping 30 more pixels free below the dialog.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - w->height() - 30)));
    }
    w->move(at);
    w->SetEntryText(amountBox->text());
    // The display first shows the box's text as it stands; lOK_Click feeds the display back to the
    // engine.
    w->lOutp->SetCaption(amountBox->text());
    w->exec();
    // The result is read from w while it is still loaded, before Unload is called.
    const bool written = w->m_written;
    Unload();
    return written;
}

void frmCalc::SetEntryText(const QString &text)
{
    m_calc.Open(text);
}

// Shows the result at once, so the display never lags behind the engine.
double frmCalc::DoCalc()
{
    const double r = m_calc.DoCalc();
    Show();
    return r;
}

void frmCalc::ClearAll()
{
    m_calc.ClearAll();
}

void frmCalc::Show()
{
    lOutp->SetCaption(m_calc.Display());
    shMem->setVisible(m_calc.MemoryShown());
    // A click on a label would otherwise leave the keyboard with nothing to drive, so each update
    // hands the focus back to the key box.
    txtKey->setFocus();
}

void frmCalc::b_Click(int index)
{
    m_calc.Digit(index);
    Show();
}

void frmCalc::f_Click(int index)
{
    m_calc.Function(index);
    Show();
}

void frmCalc::m_Click(int index)
{
    m_calc.Memory(index);
    Show();
}

void frmCalc::lClear_Click()
{
    m_calc.Clear();
    Show();
}

void frmCalc::lOK_Click()
{
    // What the display shows is what goes into the box; an error leaves the box as it was.
    m_calc.SetDisplay(lOutp->Caption());
    // Nothing is written when the engine gives no amount, or when the box has been destroyed,
    // since the QPointer is then null.
    if (const std::optional<QString> amount = m_calc.Ok(); amount && AmountBox) {
        AmountBox->setText(*amount);
        m_written = true;
    }
    // The engine is cleared either way, so a later open starts fresh before accept ends exec.
    m_calc.ClearAll();
    accept();
}

bool frmCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtKey && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter acts as OK.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            lOK_Click();
            return true;
        }
        // Escape clears the calculator; because the event is consumed, it never reaches the dialog
        // as a close.
        if (k->key() == Qt::Key_Escape) {
            lClear_Click();
            return true;
        }
        const QString text = k->text();
        if (text.size() == 1) {
            int index = 0;
            // KeyOfChar sorts the character and sets index for the matching handler.
            switch (CalcEngine::KeyOfChar(text[0], index)) {
            case CalcEngine::KeyKind::Digit:
                b_Click(index);
                break;
            case CalcEngine::KeyKind::Function:
                f_Click(index);
                break;
            case CalcEngine::KeyKind::None:
                break;
            }
            // Every single-character key is consumed, even one with no key, so nothing is ever
            // typed into the invisible box.
            return true;
        }
        // Tab and the arrows would take the focus away from the keys.
        return k->key() != Qt::Key_unknown;
    }
    // Events of other objects, or of other types, go on to QDialog's default handling.
    return QDialog::eventFilter(watched, event);
}

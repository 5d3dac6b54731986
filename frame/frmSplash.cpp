/*
 * A frameless splash window that paints its own picture, fades itself in, waits, fades out and
 * unloads itself. The constructor stacks a transparent frame carrying the text labels over a
 * picture label, makes the window fully transparent and starts both timers. tmrFadeIn_Timer steps
 * the opacity in whichever direction m_fadingOut selects, and tmr_Timer switches it to fading out.
 * Every way out ends in Form_Unload.
 */
#include "frame/frmSplash.h"
#include "base/modMain.h"
#include "ui/WindowHelpers.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {
// Twip sizes are divided by this, so the window's 7380 by 4080 twips becomes 492 by 272 pixels.
constexpr int kTwipsPerPixel = 15;

QPixmap SplashPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    // The gradient runs corner to corner, and fillRect covers the whole pixmap, so none of the new
    // QPixmap's uninitialised pixels are shown.
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x2e, 0x86, 0xab));
    p.fillRect(pm.rect(), g);
    // A clock face on the left: the program records time.
    p.setRenderHint(QPainter::Antialiasing);
    // For the 492 by 272 picture the centre is near (88.6, 122.4) and the radius near 59.8; the
    // hands reach 0.7 of it upward and 0.5 of it to the right.
    const QPointF c(size.width() * 0.18, size.height() * 0.45);
    const qreal r = size.height() * 0.22;
    p.setPen(QPen(QColor(255, 255, 255, 230), 6));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(c, r, r);
    p.drawLine(c, c + QPointF(0, -r * 0.7));
    p.drawLine(c, c + QPointF(r * 0.5, 0));
    return pm;
}
} // namespace

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    // Form_Load: every step goes on whatever the one before did.
    modMain::FormLoaded[modMain::fiSplash] = true;
    const QSize size(7380 / kTwipsPerPixel, 4080 / kTwipsPerPixel);
    setFixedSize(size);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(QRect(QPoint(0, 0), size));
    Image1->setPixmap(SplashPicture(size));

    // Frame1 is created after Image1, so it lies above it and receives the clicks over the whole
    // window.
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(QRect(QPoint(0, 0), size));
    Frame1->installEventFilter(this);

    auto label = [this](const char *name, const QString &text, QRect r, int pt, bool bold) {
        auto *l = new QLabel(text, Frame1);
        l->setObjectName(name);
        l->setGeometry(r);
        QFont f(QStringLiteral("Arial"), pt);
        f.setBold(bold);
        l->setFont(f);
        l->setStyleSheet("color: white; background: transparent;");
        return l;
    };
    const int w = size.width();
    lblProduct = label("lblProduct", QStringLiteral("Tarvelo Desktop Companion"), QRect(150, 40, w - 165, 70), 20, true);
    lblProduct->setWordWrap(true);
    lblVersion = label("lblVersion", QStringLiteral("Version"), QRect(150, 120, 200, 20), 9, false);
    lblVersion->hide(); // the version line below says it in full
    lblPlatform = label("lblPlatform", QStringLiteral("Platform: Linux desktop"), QRect(150, 140, 300, 20), 9, false);
    lblVer = label("lblVer", QString(), QRect(150, 118, 300, 22), 10, true);
    lblCopyr = label("lblCopyr", QString(), QRect(150, 200, w - 165, 60), 8, false);

    modMain::MakeLayered(this);
    // The window starts fully transparent, so the first thing seen is the first fade step.
    modMain::SetAlpha(this, 0);
    lblVer->setText(QStringLiteral("Version ") + modMain::VersionText());
    lblCopyr->setText(QStringLiteral("Copyright \u00A9 Tarvelo Web Service\nAll rights reserved."));

    tmrFadeIn = new QTimer(this);
    tmrFadeIn->setInterval(50);
    connect(tmrFadeIn, &QTimer::timeout, this, &frmSplash::tmrFadeIn_Timer);
    tmr = new QTimer(this);
    tmr->setInterval(250);
    connect(tmr, &QTimer::timeout, this, &frmSplash::tmr_Timer);
    // The fade-in takes 13 ticks of 50 ms (steps of 20, clamped from 260 to 255), well before tmr
    // starts the fade-out.
    tmrFadeIn->start();
    tmr->start();
}

frmSplash::~frmSplash()
{
    modMain::FormLoaded[modMain::fiSplash] = false;
    Forget(this);
}

void frmSplash::Form_Unload()
{
    // Unloading from one of the window's own handlers: the flag drops at once (start-up waits
    // on it), the object goes when the event loop next runs.
    modMain::FormLoaded[modMain::fiSplash] = false;
    tmrFadeIn->stop();
    tmr->stop();
    Forget(this);
    hide();
    deleteLater();
}

void frmSplash::tmrFadeIn_Timer()
{
    if (!m_fadingOut) {
        m_opacity += 20;
        if (m_opacity >= 255) {
            m_opacity = 255;
            tmrFadeIn->stop();
        }
        modMain::SetAlpha(this, static_cast<uint8_t>(m_opacity));
    } else {
        // The fade-out goes 255, 235 and so on down to 15, and the thirteenth tick clamps to 0
        // instead of going negative.
        m_opacity = std::max<int16_t>(0, m_opacity - 20);
        modMain::SetAlpha(this, static_cast<uint8_t>(m_opacity));
        if (m_opacity == 0) {
            tmrFadeIn->stop();
            Form_Unload();
        }
    }
}

void frmSplash::tmr_Timer()
{
    // The count is checked before it is incremented, so the fade-out begins on the fifteenth tick,
    // 3750 ms after start, and reuses tmrFadeIn in the other direction.
    if (m_ticks == 14) {
        m_ticks = 0;
        m_fadingOut = true;
        tmr->stop();
        tmrFadeIn->start();
    }
    ++m_ticks;
}

void frmSplash::Frame1_Click()
{
    Form_Unload();
}

void frmSplash::keyPressEvent(QKeyEvent *e)
{
    Form_Unload();
}

bool frmSplash::eventFilter(QObject *obj, QEvent *e)
{
    // Only a button release on the frame closes the window, and returning true keeps that release
    // from reaching the frame.
    if (obj == Frame1 && e->type() == QEvent::MouseButtonRelease) {
        Frame1_Click();
        return true;
    }
    return QWidget::eventFilter(obj, e);
}

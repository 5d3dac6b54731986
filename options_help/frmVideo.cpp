/*
 * Plays help animations and shows an about panel inside a child window of the main window.
 * MoviePlayer finds a playable file for an asked path, or a ".gif" of the same base name beside
 * it, and shows it in a centred label. FitMovie scales the frames again whenever the player's size
 * or scale mode changes. After each load or refusal it emits 0 or 4. frmVideo places its menu,
 * player and about panel by twip positions and is driven through the static ShowAbout and
 * PlayHelpVideo, which move the panel into or out of view before loading. Each move of the panel
 * reaches Layout through the event filter, and LoadHelpVideo asks MayPlay before any file is
 * loaded.
 */
#include "options_help/frmVideo.h"

#include "base/modMain.h"
#include "options_help/HelpLinks.h"
#include "options_help/HelpRules.h"
#include "options_help/OptionsHelpLog.h"
#include "platform/forms/Label.h"
#include "platform/forms/Tag.h"
#include "platform/forms/Units.h"
#include "resources/Pictures.h"
#include "ui/Frame.h"
#include "ui/ShowMsg.h"

#include <QAction>
#include <QDir>
#include <QMdiSubWindow>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMovie>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Where the about panel stands at design time (twips): far out of view until a caller moves it.
constexpr int kAboutLeft = -180000;
constexpr int kAboutTop = 2520;   // under the menu bar and the short player above the panel
constexpr int kAboutWidth = 6120;
constexpr int kAboutHeight = 2115;
// The window's client area (twips): with its frame it fits the main window's document area,
// and its player holds the help animations (recorded at most 400 pixels wide and high) at their
// own size.
constexpr int kWidth = 6360;
constexpr int kHeight = 6420;
constexpr int kMenuHeight = 330;

const QString kSupportAddress = QStringLiteral("support@tarvelo.example");
const QString kNotice = QStringLiteral("\u00a9 Tarvelo. All rights reserved.");

} // namespace

// ---- the player ---------------------------------------------------------------------------

MoviePlayer::MoviePlayer(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_screen = new QLabel(this);
    m_screen->setObjectName("lblMovie");
    m_screen->setAlignment(Qt::AlignCenter);
    m_screen->setWordWrap(true);
    // An explicit minimum overrides the label's own minimum size hint, so the layout can make the
    // label smaller than the movie's current frame and FitMovie can scale down into it.
    m_screen->setMinimumSize(1, 1);
    layout->addWidget(m_screen);
}

void MoviePlayer::SetHeight(int pixels)
{
    // Only the height changes. While the about panel is in view, Layout keeps this height, and the
    // resize event that follows fits the movie again.
    resize(width(), pixels);
}

void MoviePlayer::SetScaleMode(int mode)
{
    m_scaleMode = mode;
    // The movie is fitted at once, so a change of mode shows without waiting for the next resize.
    FitMovie();
}

QString MoviePlayer::FindMovieFile(const QString &path)
{
    // An empty path gives an empty result, which LoadMovie treats as a movie that cannot be found.
    if (path.isEmpty())
        return QString();
    const QFileInfo asked(path);
    // The asked file counts only when QMovie recognises a format in it. For example,
    // "hlp_RecordTime.swf" with no readable format falls through to "hlp_RecordTime.gif" in the
    // same folder.
    if (asked.isFile() && !QMovie(path).format().isEmpty())
        return asked.absoluteFilePath();
    // completeBaseName drops only the last suffix, so "a.b.swf" is looked for as "a.b.gif".
    const QFileInfo gif(asked.dir().filePath(asked.completeBaseName() + QStringLiteral(".gif")));
    if (gif.isFile())
        return gif.absoluteFilePath();
    return QString();
}

void MoviePlayer::LoadMovie(int layer, const QString &path)
{
    // Only layer 0 exists. A call for any other layer returns at once and leaves the current
    // movie, its state and its paths as they were.
    if (layer != 0)
        return;
    // The earlier animation is stopped and deleted before anything new is tried, so a failed load
    // leaves nothing playing.
    Stop();
    delete m_animation;
    m_animation = nullptr;
    m_screen->clear();
    // m_movie keeps the path as asked, even when a ".gif" plays instead or nothing is found.
    m_movie = path;
    m_file = FindMovieFile(path);
    if (!m_file.isEmpty()) {
        // The movie is parented to the player. An invalid one is deleted at once and the file name
        // cleared, so MovieFile reports "" just as it does for a missing file.
        auto *movie = new QMovie(m_file, QByteArray(), this);
        if (movie->isValid()) {
            m_animation = movie;
            // With CacheAll the decoded frames are kept, so later loops do not read the file
            // again.
            m_animation->setCacheMode(QMovie::CacheAll);
            m_screen->setMovie(m_animation);
            // Jumping to frame 0 gives currentImage a size before FitMovie reads it; without the
            // jump FitMovie would see an empty image and leave the movie unscaled.
            m_animation->jumpToFrame(0);
            FitMovie();
        } else {
            delete movie;
            m_file.clear();
        }
    }
    if (!m_animation) {
        // The message is language string 1205 followed, on a second line, by the asked path's base
        // name, such as "hlp_RecordTime".
        m_screen->setText(modMain::GetLangString(1205) + QStringLiteral("\n") + QFileInfo(path).completeBaseName());
        // The signal emits 0 after a failed load and 4 after a good one, and the window connected
        // to it only refreshes its version caption.
        emit OnReadyStateChange(0);
        return;
    }
    emit OnReadyStateChange(4);
}

void MoviePlayer::Refuse(const QString &text)
{
    // Unlike a failed LoadMovie, Refuse clears both m_movie and m_file, so Movie() reports nothing
    // was asked.
    Stop();
    delete m_animation;
    m_animation = nullptr;
    m_movie.clear();
    m_file.clear();
    m_screen->clear();
    m_screen->setText(text);
    emit OnReadyStateChange(0);
}

void MoviePlayer::Play()
{
    if (!m_animation)
        return;
    m_playing = true;
    // A paused animation resumes from its frame; in any other state start() is called.
    if (m_animation->state() == QMovie::Paused)
        m_animation->setPaused(false);
    else
        m_animation->start();
}

void MoviePlayer::Stop()
{
    m_playing = false;
    if (m_animation)
        m_animation->stop();
}

bool MoviePlayer::Playing() const
{
    // The animation's own state decides, not m_playing, so this is false with no animation and
    // false once a movie has stopped running.
    return m_animation && m_animation->state() == QMovie::Running;
}

QString MoviePlayer::Message() const
{
    // The result is empty while an animation is loaded, because the label then shows frames and no
    // text.
    return m_animation ? QString() : m_screen->text();
}

void MoviePlayer::FitMovie()
{
    if (!m_animation)
        return;
    // The scaled size is reset first so that currentImage reports the frame's own size rather than
    // the previous target.
    m_animation->setScaledSize(QSize());
    const QSize own = m_animation->currentImage().size();
    // With no frame yet, or a player without area, the movie keeps the unscaled size just set.
    if (own.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QSize target = own;
    // For a 400x300 movie in a 200x200 player, either mode gives 200x150. In a 600x600 player,
    // mode 0 gives 600x450 and any other mode keeps 400x300.
    if (m_scaleMode == 0 || own.width() > width() || own.height() > height())
        target = own.scaled(size(), Qt::KeepAspectRatio);
    m_animation->setScaledSize(target);
}

void MoviePlayer::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    // Every resize fits the movie again, which covers SetHeight and the window's Layout.
    FitMovie();
}

// ---- the window -----------------------------------------------------------------------------

frmVideo::frmVideo()
{
    using namespace modMain;
    setObjectName("frmVideo");
    setWindowTitle(QStringLiteral("Video"));
    // Window sizes are kept in twips and turned into pixels here. sizeHint gives the same size
    // again.
    resize(forms::TwipsToPixels(kWidth), forms::TwipsToPixels(kHeight));

    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName("mnuBar");
    // The caption is replaced by language string 905 in ApplyLang when a language table is loaded.
    mnuClose = mnuBar->addAction(QStringLiteral("Close"));
    mnuClose->setObjectName("mnuClose");
    connect(mnuClose, &QAction::triggered, this, &frmVideo::mnuClose_Click);
    forms::Move(mnuBar, 0, 0, kWidth, kMenuHeight);

    flash = new MoviePlayer(this);
    flash->setObjectName("flash");
    // This first geometry is in twips; Layout later replaces it in pixels from the menu bar's real
    // height.
    forms::Move(flash, 0, kMenuHeight, kWidth, kHeight - kMenuHeight);
    connect(flash, &MoviePlayer::OnReadyStateChange, this, &frmVideo::flash_OnReadyStateChange);

    frAbout = new QGroupBox(QStringLiteral("About Tarvelo Desktop"), this);
    frAbout->setObjectName("frAbout");
    forms::SetTag(frAbout, QStringLiteral("1204"));
    // The panel starts far left, out of view, until ShowAbout moves it in.
    forms::Move(frAbout, kAboutLeft, kAboutTop, kAboutWidth, kAboutHeight);
    // The filter sees the panel's moves, so Layout runs whenever ShowAbout or PlayHelpVideo places
    // it.
    frAbout->installEventFilter(this);

    Image1 = new QLabel(frAbout);
    Image1->setObjectName("Image1");
    Image1->setPixmap(res::Picture(QStringLiteral("CLOCK")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setAlignment(Qt::AlignCenter);
    forms::Move(Image1, 150, 420, 900, 900);

    static const char *const captions[5] = {"File:", "Version:", "Copyright:", "Web Site:", "eMail:"};
    static const char *const tags[5] = {"1200", "1201", "", "1202", "1203"};
    for (int i = 0; i < 5; ++i) {
        // The rows stand 330 twips apart: at tops 330, 660, 990, 1320 and 1650 twips.
        const int top = 330 + i * 330;
        lbl[i] = new QLabel(QString::fromLatin1(captions[i]), frAbout);
        lbl[i]->setObjectName(QStringLiteral("lbl_%1").arg(i));
        if (*tags[i])
            forms::SetTag(lbl[i], QString::fromLatin1(tags[i]));
        forms::Move(lbl[i], 1200, top, 1500, 285);
        lTxt[i] = new forms::Label(frAbout);
        lTxt[i]->setObjectName(QStringLiteral("lTxt_%1").arg(i));
        // Each value fills the panel's width after its left edge and a 120-twip margin: 6120 -
        // 2760 - 120 = 3240 twips.
        forms::Move(lTxt[i], 2760, top, kAboutWidth - 2760 - 120, 285);
        // i is captured by value, so each label passes its own row to lTxt_Click.
        connect(lTxt[i], &forms::Label::Click, this, [this, i] { lTxt_Click(i); });
    }
    lTxt[0]->SetCaption(QStringLiteral("TarveloPC"));
    lTxt[1]->SetCaption(QStringLiteral("Version"));
    lTxt[2]->SetCaption(kNotice);
    lTxt[3]->SetCaption(helplinks::WebSiteAddress());
    lTxt[4]->SetCaption(kSupportAddress);
    // The e-mail address can be selected with the mouse for copying.
    lTxt[4]->setTextInteractionFlags(Qt::TextSelectableByMouse);

    PlaceInMainWindow(QStringLiteral("frmVideoSub"));
    // Load: the window and its player at the top left corner, its frame holding the whole
    // window.
    if (m_sub) {
        m_sub->adjustSize();
        m_sub->move(0, 0);
    }
    ApplyLang();
    // The web site opens in the browser: only while there is a connection.
    lTxt[3]->setCursor(helplinks::HandCursor());
    // The enabled state is also what lTxt_Click checks before opening the site.
    lTxt[3]->setEnabled(IsConnected);
    QFont link = lTxt[3]->font();
    link.setUnderline(true);
    lTxt[3]->setFont(link);
    lTxt[3]->setStyleSheet(IsConnected ? QStringLiteral("color: #1a4fa0;") : QString());
    // Set after ApplyLang, replacing the placeholder caption "Version" with the program's version
    // text.
    lTxt[1]->SetCaption(VersionText());
    MarkMainWindow(true);
    // Layout runs once every widget exists, giving the player its first geometry in pixels.
    Layout();
    // The loaded flag is set last, after the whole window is built.
    FormLoaded[fiVideo] = true;
}

frmVideo::~frmVideo()
{
    // Only when this window is the current instance, or none is recorded, are the main window mark
    // and the loaded flag cleared. Otherwise a window destroyed after another took over would
    // clear the other's flag.
    if (!Peek() || Peek() == this) {
        MarkMainWindow(false);
        modMain::FormLoaded[modMain::fiVideo] = false;
    }
    Forget(this);
}

void frmVideo::ShowAbout()
{
    frmVideo *v = Get();
    // Left 3 puts the panel in view while keeping its top. The move reaches Layout through the
    // event filter, and Layout now keeps the player's own height, which SetHeight then makes 145
    // pixels.
    forms::Move(v->frAbout, 3, forms::Top(v->frAbout));
    v->flash->SetHeight(145);
    // Mode 0 fits the whole animation into the 145-pixel strip, keeping its proportions.
    v->flash->SetScaleMode(0);
    v->LoadHelpVideo(QStringLiteral("hlp_One_Desktop.swf"));
    ChildWindow::BringToFront(v);
    v->flash->Play();
}

void frmVideo::PlayHelpVideo(const QString &fileName)
{
    frmVideo *v = Get();
    // Left -12000 takes the panel out of view, so Layout stretches the player over the whole
    // window below the menu.
    forms::Move(v->frAbout, -12000, forms::Top(v->frAbout));
    ChildWindow::BringToFront(v);
    v->LoadHelpVideo(fileName);
    v->flash->Play();
}

bool frmVideo::MayPlay(const QString &fileName)
{
    // A name with any folder part is refused before any file is looked at.
    if (!helprules::IsBareFileName(fileName))
        return false;
    const QString folder = modMain::AppPath();
    // The lookup gives the asked file or its ".gif" beside it. An empty result means there is
    // nothing to play, which is allowed so that the player shows its not-found message.
    const QString file = MoviePlayer::FindMovieFile(folder + QStringLiteral("/") + fileName);
    // The same rule as the help pages': a symbolic link in the folder must not lead out of it.
    return file.isEmpty() || !helprules::FileInFolder(folder, file).isEmpty();
}

void frmVideo::LoadHelpVideo(const QString &fileName)
{
    // A refused name shows language string 1206 and reports state 0, like a missing movie.
    if (MayPlay(fileName))
        flash->LoadMovie(0, modMain::AppPath() + QStringLiteral("/") + fileName);
    else
        flash->Refuse(modMain::GetLangString(1206));
}

void frmVideo::MarkMainWindow(bool open)
{
    // The main window's cover picture stays out of the document area: moved into it, beside
    // this window, it would reach past the area's right edge and scroll it.
    if (ui::Frame *main = ui::LoadedFrame(); main && !open)
        main->HideCover();
}

QSize frmVideo::sizeHint() const
{
    // Laid out by position, not by a layout: the frame in the document area takes this size.
    return QSize(forms::TwipsToPixels(kWidth), forms::TwipsToPixels(kHeight));
}

void frmVideo::mnuClose_Click()
{
    // Playback stops first so no frames are drawn while the window waits to be deleted.
    flash->Stop();
    MarkMainWindow(false);
    modMain::FormLoaded[modMain::fiVideo] = false;
    // The flag is cleared and the instance forgotten before deleteLater, so the window is off the
    // record while it waits to go.
    Forget(this);
    hide();
    // The frame goes with the window once the menu's handler has returned.
    deleteLater();
}

void frmVideo::lTxt_Click(int index)
{
    // Only the web site row acts, and only while it is enabled, which the constructor ties to the
    // connection.
    if (index == 3 && lTxt[3]->isEnabled())
        helplinks::OpenWebSite(this);
}

void frmVideo::flash_OnReadyStateChange(int state)
{
    (void)state;
    // The state is not used: the version caption is refreshed after every load or refusal alike.
    lTxt[1]->SetCaption(modMain::VersionText());
}

void frmVideo::Layout()
{
    // The top is the menu bar's real height in pixels, not the twip constant.
    const int top = mnuBar->height();
    // The panel counts as in view when its left edge is at 0 or beyond and starts before the
    // window's right edge. ShowAbout's left of 3 passes; -12000 and the design-time -180000 do
    // not.
    if (forms::Left(frAbout) >= 0 && frAbout->x() < width()) {
        // The about panel in view: the player keeps the height its caller gave it.
        flash->setGeometry(0, top, width(), std::max(1, flash->height()));
        // raise keeps the panel drawn above the player wherever the two overlap.
        frAbout->raise();
    } else {
        // The height never goes below 1 pixel, even when the window is shorter than the menu.
        flash->setGeometry(0, top, width(), std::max(1, height() - top));
    }
}

bool frmVideo::eventFilter(QObject *watched, QEvent *e)
{
    // Only moves of the panel trigger a relayout here; the window's own resizes come through
    // resizeEvent.
    if (watched == frAbout && e->type() == QEvent::Move)
        Layout();
    return ChildWindow::eventFilter(watched, e);
}

void frmVideo::resizeEvent(QResizeEvent *e)
{
    ChildWindow::resizeEvent(e);
    // The menu bar is stretched to the new width and keeps its height.
    mnuBar->resize(width(), mnuBar->height());
    Layout();
}

void frmVideo::ApplyLang()
{
    using namespace modMain;
    // With no language table loaded, the built-in English captions stay.
    if (LangTableText.isEmpty())
        return;
    try {
        ApplyTagCaptions(this);
        mnuClose->setText(GetLangString(905));
    } catch (const std::exception &e) {
        // The failure is logged and shown to the user, and the captions already set stay as they
        // are.
        qCWarning(lcOptionsHelp, "the video window's captions: %s", e.what());
        ShowMsg(QStringLiteral("Error applying language settings!"), 16);
    }
}

#include "platform/forms/TopWindow.h"

#include "platform/x11/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace forms {
namespace {

// WM_HINTS as nine 32-bit fields; the ones used here.
constexpr uint32_t kStateHint = 1u << 1;   // flags bit: initial_state is set
constexpr uint32_t kNormalState = 1;
constexpr int kFlags = 0;
constexpr int kInitialState = 2;
constexpr int kFields = 9;

void HintNormalState(QWidget *top)
{
    xcb_connection_t *c = x11::Connection();
    if (!c || !top->windowHandle())
        return;
    const auto win = static_cast<xcb_window_t>(top->winId());
    std::array<uint32_t, kFields> hints{};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kFields), nullptr);
    if (reply) {
        if (reply->format == 32) {
            const int n = std::min(xcb_get_property_value_length(reply) / 4, kFields);
            std::memcpy(hints.data(), xcb_get_property_value(reply), size_t(n) * 4);
        }
        std::free(reply);
    }
    hints[kFlags] |= kStateHint;
    hints[kInitialState] = kNormalState;
    // On the toolkit's own connection: the server sees it before the toolkit's map request.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kFields, hints.data());
}

// The head of an XInput 2 device event as the server sends it: the toolkit takes the mouse
// from XInput 2, so its button presses come as these rather than as core ButtonPress events.
struct XiDeviceEventHead {
    uint8_t responseType;   // XCB_GE_GENERIC
    uint8_t extension;      // the extension's major opcode
    uint16_t sequence;
    uint32_t length;
    uint16_t eventType;     // 4: XI_ButtonPress
    uint16_t deviceId;
    uint32_t time;
    uint32_t detail;        // the button
    uint32_t root;
    uint32_t event;         // the window
};
static_assert(sizeof(XiDeviceEventHead) == 28);
constexpr uint16_t kXiButtonPress = 4;

// The major opcode of the XInput extension on the program's connection, -1 without it.
int XInputOpcode()
{
    xcb_connection_t *c = x11::Connection();
    if (!c)
        return -1;
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t *reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const int opcode = reply && reply->present ? reply->major_opcode : -1;
    std::free(reply);
    return opcode;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks the window manager to move the window to the desktop shown now (_NET_WM_DESKTOP), when
// it keeps desktops and the window stands on another one.
void ToCurrentDesktop(QWidget *top)
{
    xcb_connection_t *c = x11::Connection();
    if (!c || !top->windowHandle())
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    const auto win = static_cast<xcb_window_t>(top->winId());
    const xcb_atom_t current = Atom(c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t desktop = Atom(c, "_NET_WM_DESKTOP");
    if (current == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    const auto cardinal = [c](xcb_window_t w, xcb_atom_t atom) -> std::optional<uint32_t> {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<uint32_t> value;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    };
    const auto shown = cardinal(screen->root, current);
    const auto on = cardinal(win, desktop);
    // 0xFFFFFFFF: on every desktop.
    if (!shown || !on || *on == *shown || *on == 0xFFFFFFFFu)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = win;
    message.type = desktop;
    message.data.data32[0] = *shown;
    message.data.data32[1] = 2;   // from a pager: the person's own wish
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

class PressWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    PressWatch(QWidget *top, std::function<void()> pressed)
        : m_top(top), m_pressed(std::move(pressed)), m_xinput(XInputOpcode())
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PressWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_top)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        uint32_t button = 0;
        xcb_window_t window = XCB_NONE;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS) {
            const auto *press = static_cast<const xcb_button_press_event_t *>(message);
            button = press->detail;
            window = press->event;
        } else if (type == XCB_GE_GENERIC && m_xinput >= 0) {
            const auto *xi = static_cast<const XiDeviceEventHead *>(message);
            if (xi->extension != m_xinput || xi->eventType != kXiButtonPress)
                return false;
            button = xi->detail;
            window = xi->event;
        } else {
            return false;
        }
        // Buttons 4 to 7 are the wheel: turning it over a window is no wish to use it.
        if (button >= 4 && button <= 7)
            return false;
        QWindow *pressedOn = nullptr;
        for (QWindow *w : QGuiApplication::allWindows())
            if (w->handle() && static_cast<xcb_window_t>(w->winId()) == window) {
                pressedOn = w;
                break;
            }
        if (!pressedOn)
            return false;
        QWindow *own = m_top->windowHandle();
        for (QWindow *w = pressedOn; w; w = w->parent())
            if (w == own)
                return false;
        // Not from inside the toolkit's dispatch of the press: the answer may show windows.
        QMetaObject::invokeMethod(this, [this] { if (m_pressed) m_pressed(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> m_top;
    std::function<void()> m_pressed;
    int m_xinput;
};

}

void ShowNormal(QWidget *top)
{
    if (!top)
        return;
    const Qt::WindowStates state = top->windowState();
    if (!top->isVisible() && (state & Qt::WindowMinimized))
        HintNormalState(top);
    top->setWindowState(state & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    top->show();
}

void BringToFront(QWidget *top)
{
    if (!top)
        return;
    if (top->isMinimized() || !top->isVisible())
        ShowNormal(top);
    ToCurrentDesktop(top);
    top->raise();
    top->activateWindow();
}

std::unique_ptr<QObject> WatchPressesBesides(QWidget *top, std::function<void()> pressed)
{
    return std::make_unique<PressWatch>(top, std::move(pressed));
}

}

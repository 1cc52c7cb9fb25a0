#include "platform/closing_keys.h"

#include "platform/events.h"
#include "platform/keyboard_focus.h"
#include "platform/nested_loops.h"
#include "platform/recent_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

/// How long a closed box is kept at most for the keys typed before the
/// window system gave the keyboard to the next window.
constexpr int KeepClosedBoxMs = 2000;
/// How long the keys typed into a window wait, after a key of the window
/// manager's own pressed over it, for the window manager to act on it (to
/// close it): on a busy machine it sends its close request tens of
/// milliseconds after the keys typed next have come.
constexpr int WindowManagerActsMs = 400;

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

/// A value kept for a window, with a guard against the window gone and
/// another one made at its address.
template <typename T>
using PerWindow = std::map<const QWidget*, std::pair<QPointer<QWidget>, T>>;

template <typename T>
const T* lookUp(const PerWindow<T>& map, const QWidget* window)
{
    const auto it = map.find(window);
    return it != map.end() && it->second.first == window ? &it->second.second : nullptr;
}

template <typename T>
void keep(PerWindow<T>& map, QWidget* window, T value)
{
    map[window] = {window, std::move(value)};
    std::erase_if(map, [](const auto& entry) { return !entry.second.first; });
}

/// A window of the program that takes the keyboard when it opens: not a
/// menu, a list dropped down or a tooltip, which never have the keyboard of
/// the window system.
bool takesKeyboard(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: break;
    }
    return !window->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

class ClosingKeys final : public QObject {
public:
    explicit ClosingKeys(QObject* parent) : QObject(parent)
    {
        noteKeyboardAt(widgetOf(QGuiApplication::focusWindow()));
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow* window) { noteKeyboardAt(widgetOf(window)); });
        qApp->installEventFilter(this);
        watchWindowSystemEvents();
        m_awaitWindowManager.setSingleShot(true);
        m_awaitWindowManager.setInterval(10);
        connect(&m_awaitWindowManager, &QTimer::timeout, this, [this] { scheduleHandOn(); });
    }

    /// Clicks button at once, from the keyboard: the keys that reach its
    /// window while the click is handled wait for the handler's end.
    void clickNow(QAbstractButton* button);
    void takeKeysTypedInto(QWidget* closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A key that reached a window closed or being closed, waiting to be
    /// handed on, with the window it reached.
    using HeldKey = KeyInWindow;

    /// window has the keyboard now, or opens to take it.
    void noteKeyboardAt(QWidget* window);
    [[nodiscard]] bool isClosed(const QWidget* window) const;
    /// The window that has the keyboard back once window has closed: the
    /// one that had it last of those still open, as the window system
    /// gives it back.
    [[nodiscard]] QWidget* homeAfter(const QWidget* window) const;
    [[nodiscard]] QWidget* destination(const HeldKey& held) const;
    /// How many nested loops were on the stack when window was shown: its
    /// handlers run from an event loop that deep.
    [[nodiscard]] int loopDepthOf(const QWidget* window) const;
    [[nodiscard]] bool clicking(const QWidget* window) const;
    /// A key of the window manager's own was pressed over window a moment
    /// ago: it may be closing it.
    [[nodiscard]] bool windowManagerMayAct(const QWidget* window) const;
    bool hold(const QKeyEvent& key, QWidget* window);
    /// window is closing at a close request of the window manager's: the
    /// keys it got that were typed after the request go on with the rest.
    void takeBackKeysTypedAfterClose(QWidget* window);
    void scheduleHandOn();
    void handOn();
    bool onShortcut(QWidget* widget, const QShortcutEvent& shortcut);
    bool clickByLetter(QMessageBox* box, const QKeyEvent& key);
    /// Watches window's native window for its unmapping by the program.
    void watchUnmapping(QWidget* window);
    /// window is about to be unmapped: the keyboard goes on to the window
    /// that takes it next before then (keyboard_focus.h).
    void handKeyboardOnFrom(QWindow* window);

    /// The windows in the order they last had the keyboard (or opened to
    /// take it), the latest last; a window gone leaves a null.
    std::vector<QPointer<QWidget>> m_keyboardOrder;
    /// The windows closed (hidden by the program) since they were shown.
    PerWindow<bool> m_closed;
    PerWindow<int> m_shownAtDepth;
    /// The windows whose button clicked from the keyboard is being handled.
    std::vector<QPointer<QWidget>> m_clicking;
    /// The last window closed while it had the keyboard.
    QPointer<QWidget> m_closedWithKeyboard;
    /// While keys typed into a closed window are taken: every key waits,
    /// and so does every deletion asked for (the caller may still use what
    /// it asked to delete, as the window it ran).
    int m_takingEveryKey = 0;
    std::vector<QPointer<QObject>> m_deletionsPutOff;
    std::deque<HeldKey> m_held;
    /// The last keys handed to the program's windows.
    RecentKeys m_handed;
    /// The time stamp of the window manager's close request each window is
    /// closing at, while it closes.
    PerWindow<quint32> m_closeRequested;
    QTimer m_awaitWindowManager;
    bool m_handOnScheduled = false;
    bool m_handingOn = false;
    /// The held key being handed on now: it passes this filter again.
    const QEvent* m_delivering = nullptr;
};

void ClosingKeys::noteKeyboardAt(QWidget* window)
{
    if (!window)
        return;
    std::erase_if(m_keyboardOrder, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    m_keyboardOrder.emplace_back(window);
}

bool ClosingKeys::isClosed(const QWidget* window) const
{
    const bool* closed = lookUp(m_closed, window);
    return closed && *closed && !window->isVisible();
}

QWidget* ClosingKeys::homeAfter(const QWidget* window) const
{
    // A window closed over another one that closed meanwhile hands on to
    // the one below that.
    for (auto it = m_keyboardOrder.rbegin(); it != m_keyboardOrder.rend(); ++it)
        if (*it && *it != window && (*it)->isVisible())
            return it->data();
    return nullptr;
}

QWidget* ClosingKeys::destination(const HeldKey& held) const
{
    return held.window && held.window->isVisible() ? held.window.data() : homeAfter(held.window);
}

void ClosingKeys::watchUnmapping(QWidget* window)
{
    QWindow* native = window->windowHandle();
    static constexpr char Watched[] = "zqpUnmappingWatched";
    if (!native || native->property(Watched).toBool())
        return;
    native->setProperty(Watched, true);
    // The toolkit says the window is no longer visible before it asks the
    // window system to unmap it.
    connect(native, &QWindow::visibleChanged, this, [this, native](bool visible) {
        if (!visible)
            handKeyboardOnFrom(native);
    });
}

void ClosingKeys::handKeyboardOnFrom(QWindow* window)
{
    QWidget* closing = widgetOf(window);
    if (!closing)
        return;
    const bool windowSystemFocus = hasKeyboardFocus(window);
    // The window that had the keyboard last, as the window system said or
    // as it opened to take it.
    const bool hadKeyboard = !m_keyboardOrder.empty() && m_keyboardOrder.back() == closing;
    if (!windowSystemFocus && !hadKeyboard && QGuiApplication::focusWindow() != window)
        return;
    m_closedWithKeyboard = closing;
    QWidget* next = homeAfter(closing);
    if (!next || !next->windowHandle())
        return;
    if (windowSystemFocus)
        (void)giveKeyboardFocus(next->windowHandle());
    // A window ended as a dialog lets its native window go at once, with
    // keys still on their way to it.
    sendKeysOfClosedWindowTo(window, next->windowHandle());
}

void ClosingKeys::takeKeysTypedInto(QWidget* closed)
{
    // The keys the window system handed the window before the keyboard went
    // on wait in the toolkit's queue, addressed to it; destroyed, it would
    // drop them. They are taken now and kept, every key taken meanwhile
    // with them, so that none is handled inside the handler that opened the
    // window: they go on, in order, once that has finished.
    if (!closed || closed != m_closedWithKeyboard || closed->isVisible())
        return;
    m_closedWithKeyboard = nullptr;
    ++m_takingEveryKey;
    letPendingEventsRun();
    --m_takingEveryKey;
    if (m_takingEveryKey == 0)
        for (const QPointer<QObject>& object : std::exchange(m_deletionsPutOff, {}))
            if (object)
                object->deleteLater();
}

int ClosingKeys::loopDepthOf(const QWidget* window) const
{
    const int* depth = lookUp(m_shownAtDepth, window);
    return depth ? *depth : 0;
}

bool ClosingKeys::clicking(const QWidget* window) const
{
    return std::find(m_clicking.begin(), m_clicking.end(), window) != m_clicking.end();
}

bool ClosingKeys::windowManagerMayAct(const QWidget* window) const
{
    // Only over a window that closes onto another one of the program's.
    return window && window->isVisible() && homeAfter(window) &&
           keyboardTakenByAnotherClient(window->windowHandle(), WindowManagerActsMs);
}

void ClosingKeys::takeBackKeysTypedAfterClose(QWidget* window)
{
    const quint32* requested = lookUp(m_closeRequested, window);
    if (!requested)
        return;
    const quint32 stamp = *requested;
    m_closeRequested.erase(window);
    // A key comes ahead of the close request it was typed after when the
    // window manager is slow to send it: the window had it, and it goes on
    // now, in the order typed, ahead of the keys that came after it.
    for (KeyInWindow& typed : m_handed.takeTypedSince(window, stamp)) {
        const auto place = std::find_if(m_held.begin(), m_held.end(), [&typed](const HeldKey& held) {
            return !stampNotBefore(typed.key->timestamp(), held.key->timestamp());
        });
        m_held.insert(place, std::move(typed));
    }
    scheduleHandOn();
}

bool ClosingKeys::hold(const QKeyEvent& key, QWidget* window)
{
    m_held.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(key.clone())), window});
    scheduleHandOn();
    return true;
}

void ClosingKeys::scheduleHandOn()
{
    if (m_handOnScheduled || m_held.empty())
        return;
    m_handOnScheduled = true;
    const QWidget* to = destination(m_held.front());
    QPointer<ClosingKeys> self(this);
    whenLoopsUnwoundTo(to ? loopDepthOf(to) : 0, [self] {
        if (!self)
            return;
        self->m_handOnScheduled = false;
        self->handOn();
    });
}

void ClosingKeys::handOn()
{
    // A key handed on may start a routine that lets events run; the keys
    // after it go on from here once it is done, in order.
    if (m_handingOn)
        return;
    m_handingOn = true;
    while (!m_held.empty()) {
        const HeldKey& front = m_held.front();
        // The handler of the click is still at work: its end hands on.
        if (front.window && clicking(front.window))
            break;
        // The window manager may yet close the window the key was typed in.
        if (windowManagerMayAct(front.window)) {
            m_awaitWindowManager.start();
            break;
        }
        QWidget* to = destination(front);
        if (to && nestedLoopDepth() > loopDepthOf(to)) {
            scheduleHandOn();
            break;
        }
        const std::unique_ptr<QKeyEvent> key = std::move(m_held.front().key);
        m_held.pop_front();
        // No window of the program is left to take it: it goes where the
        // keyboard would have sent it, nowhere.
        if (!to)
            continue;
        QWidget* target = to->focusWidget() ? to->focusWidget() : to;
        const QEvent* outer = std::exchange(m_delivering, key.get());
        QApplication::sendEvent(target, key.get());
        m_delivering = outer;
    }
    m_handingOn = false;
    scheduleHandOn();
}

bool ClosingKeys::onShortcut(QWidget* widget, const QShortcutEvent& shortcut)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // Several controls sharing a letter: the toolkit moves the focus among
    // them and clicks none.
    if (!button || shortcut.isAmbiguous() || shortcut.key() != button->shortcut() || !button->isEnabled())
        return false;
    if (button->focusPolicy() != Qt::NoFocus)
        button->setFocus(Qt::ShortcutFocusReason);
    clickNow(button);
    return true;
}

bool ClosingKeys::clickByLetter(QMessageBox* box, const QKeyEvent& key)
{
    // The letter of a button ("y" for "&Yes"), typed without Ctrl or Alt.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (QAbstractButton* button : box->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        if (!shortcut.isEmpty() && shortcut[0].key() == key.key() && button->isEnabled()) {
            clickNow(button);
            return true;
        }
    }
    return false;
}

void ClosingKeys::clickNow(QAbstractButton* button)
{
    QPointer<QWidget> window = button->window();
    m_clicking.push_back(window);
    button->click();
    // A click made from inside this one has been taken off already.
    m_clicking.pop_back();
    scheduleHandOn();
}

bool ClosingKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A window minimised or restored by the window system is not
        // closed or opened. A popup (a menu, a list dropped down) or a
        // tooltip never has the keyboard of the window system: the keys
        // typed after it closes go to the window under it by themselves.
        if (!widget || !widget->isWindow() || event->spontaneous() || !takesKeyboard(widget))
            return false;
        const bool shown = event->type() == QEvent::Show;
        keep(m_closed, widget, !shown);
        if (shown) {
            keep(m_shownAtDepth, widget, nestedLoopDepth());
            m_closeRequested.erase(widget);
            keepKeysOfWindow(widget->windowHandle());
            // Taken as having the keyboard, should the window system never
            // say so.
            noteKeyboardAt(widget);
            watchUnmapping(widget);
        } else {
            takeBackKeysTypedAfterClose(widget);
            forgetKeyboardTaken(widget->windowHandle());
        }
        return false;
    }
    case QEvent::Close: {
        // The window manager's close request, with the time of the key or
        // click that asked for it: the window closes at it (or refuses it;
        // then it is forgotten once the request has been handled).
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || !event->spontaneous())
            return false;
        if (const std::optional<quint32> stamp = takeCloseRequestStamp(widget->windowHandle())) {
            keep(m_closeRequested, widget, *stamp);
            QPointer<QWidget> closing(widget);
            QTimer::singleShot(0, this, [this, closing] {
                if (closing)
                    m_closeRequested.erase(closing.data());
            });
        }
        return false;
    }
    case QEvent::Shortcut:
        return onShortcut(qobject_cast<QWidget*>(watched), *static_cast<QShortcutEvent*>(event));
    case QEvent::DeferredDelete:
        if (m_takingEveryKey == 0)
            return false;
        m_deletionsPutOff.emplace_back(watched);
        return true;
    case QEvent::KeyPress: {
        // Only a key's press types or acts; its release, wherever it
        // goes, is nothing to hand on.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || event == m_delivering)
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        QWidget* window = widget->window();
        if (isClosed(window) || (m_takingEveryKey > 0 && event->spontaneous()))
            return hold(key, window);
        // Typed while a click is handled in the window, or where the keys
        // held are going: behind them. (What the program sends itself in
        // the meantime, a key changed on its way to a box, is no key typed.)
        if (event->spontaneous() && (clicking(window) || windowManagerMayAct(window) ||
                                     (!m_held.empty() && window == destination(m_held.back()))))
            return hold(key, window);
        // A message box's own handling of a letter, which comes once its
        // focused button has left the key.
        if (widget == window)
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && clickByLetter(box, key))
                return true;
        if (event->spontaneous())
            m_handed.remember(key, window);
        return false;
    }
    default:
        return false;
    }
}

QPointer<ClosingKeys>& theWatch()
{
    static QPointer<ClosingKeys> watch;
    return watch;
}

/// Enter on a button that has the keyboard clicks it, as Space does. The
/// toolkit gives Enter only to a dialog's default button, and the windows
/// whose boxes must not press a button on Enter have none: their buttons
/// took Enter for nothing. Put on each button before the window's key
/// handlers, which see the key first (a key sent on to the call box is
/// no click).
class EnterClicks final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!button || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
            (key.modifiers() & ~Qt::KeypadModifier))
            return false;
        // A default button takes it by itself.
        if (button->autoDefault() || button->isDefault() || !button->isEnabled())
            return false;
        // Held down, it clicks once.
        if (!key.isAutoRepeat())
            clickFromKeyboard(button);
        return true;
    }
};

}  // namespace

void watchClosingKeys()
{
    QPointer<ClosingKeys>& watch = theWatch();
    if (!watch && QCoreApplication::instance())
        watch = new ClosingKeys(QCoreApplication::instance());
}

void takeAltDForDone(QAbstractButton* done)
{
    // After the caption: setting a caption sets the shortcut its own "&"
    // gives, none for "Done".
    done->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    watchClosingKeys();
}

void takeKeysTypedInto(QWidget* closed)
{
    if (ClosingKeys* watch = theWatch())
        watch->takeKeysTypedInto(closed);
}

void clickFromKeyboard(QAbstractButton* button)
{
    watchClosingKeys();
    if (ClosingKeys* watch = theWatch())
        watch->clickNow(button);
    else
        button->click();
}

void clickOnEnter(QWidget* control)
{
    auto* button = qobject_cast<QPushButton*>(control);
    if (!button || !QCoreApplication::instance())
        return;
    static QPointer<EnterClicks> filter;
    if (!filter)
        filter = new EnterClicks(QCoreApplication::instance());
    button->installEventFilter(filter);
}

void deleteOnceKeysHandedOn(QWidget* window)
{
    if (!window)
        return;
    const QWindow* own = window->windowHandle();
    const QWindow* focus = QGuiApplication::focusWindow();
    // The keyboard is elsewhere already: every key typed before reached the
    // box before the window system said so.
    if (focus && focus != own) {
        window->deleteLater();
        return;
    }
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window, [window, own](QWindow* now) {
        if (now && now != own)
            window->deleteLater();
    });
    QTimer::singleShot(KeepClosedBoxMs, window, [window] { window->deleteLater(); });
}

}  // namespace platform

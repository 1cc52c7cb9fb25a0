#pragma once
// A desktop of the tests' own: a private X server (Xvfb) with a window
// manager on it: openbox (no panel), or icewm with its taskbar (at the
// bottom, or at the top), a desktop whose work area is the screen less a
// panel, as most operators have. The offscreen platform has no window manager,
// and what only a window manager brings (frames, activation handed out
// asynchronously, windows mapped again after a hide) once hid a fault that
// left every focus handler dead after start-up. A test runs its child part
// on this desktop through the toolkit's X11 platform and types with real
// key events of the X server (xdotool), as an operator's keyboard does.

#include "keying/end_signal_child.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace testing_support {

/// Set in a child that runs on a desktop session: the X display to use.
inline constexpr char DesktopDisplayVariable[] = "ZQP_TEST_DISPLAY";

/// The window managers a desktop session can run.
enum class WindowManager {
    Openbox,  ///< no panel: the work area is the whole screen
    IceWm,    ///< its taskbar along the bottom edge takes part of the screen
    IceWmTaskbarAtTop,  ///< its taskbar along the top edge, above every window
};

class DesktopSession {
public:
    /// Starts the X server at the given size and the window manager on it;
    /// ready() says whether both came up (failure() says why not).
    explicit DesktopSession(int width = 1280, int height = 1024, WindowManager manager = WindowManager::Openbox)
    {
        // Tests in parallel take the lowest free display numbers, so a
        // number comes free again as soon as a server on it has removed its
        // lock, while it may still be letting go of its sockets: a window
        // manager that connects then can meet the going server and give up
        // ("Can't open display"). A desktop that did not come up is started
        // afresh, on whatever display is free by then.
        for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
            if (attempt > 0)
                stop();
            start(width, height, manager);
        }
    }

    ~DesktopSession() { stop(); }

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QString& failure() const { return m_failure; }
    [[nodiscard]] const QString& display() const { return m_display; }

    /// Runs this test program again with childTest alone, on this desktop.
    [[nodiscard]] ChildRun runChild(const QString& childTest, const QByteArray& mode, int finishMs = 60000) const
    {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(DesktopDisplayVariable), m_display);
        return testing_support::runChild(childTest, mode, [](pid_t) {}, finishMs, env);
    }

private:
    void start(int width, int height, WindowManager manager)
    {
        m_failure.clear();
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display and says which once
        // clients may connect.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10000)) {
            m_failure = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
            return;
        }
        QByteArray out;
        while (!out.contains('\n') && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        if (!out.contains('\n')) {
            m_failure = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        const bool iceWm = manager == WindowManager::IceWm || manager == WindowManager::IceWmTaskbarAtTop;
        if (iceWm) {
            // A home of its own, so no operator's icewm settings reach
            // the tests; the shipped defaults show the taskbar, at the
            // bottom unless the preferences put it at the top.
            if (!m_home.isValid()) {
                m_failure = QStringLiteral("no folder for the window manager's home");
                return;
            }
            env.insert(QStringLiteral("HOME"), m_home.path());
            env.remove(QStringLiteral("ICEWM_PRIVCFG"));
            if (manager == WindowManager::IceWmTaskbarAtTop && !writeIceWmPreferences("TaskBarAtTop=1\n"))
                return;
        }
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
        if (iceWm)
            startIceWm(width, height);
        else
            startOpenbox();
        if (!m_failure.isEmpty())
            return;
        m_ready = true;
    }

    void stop()
    {
        for (QProcess* p : {&m_windowManager, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    void startOpenbox()
    {
        m_windowManager.setProgram(QStringLiteral("openbox"));
        // openbox runs the startup command once it manages the screen.
        m_windowManager.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                      QStringLiteral("echo ZQP-WINDOW-MANAGER-READY")});
        m_windowManager.start();
        if (!m_windowManager.waitForStarted(10000)) {
            m_failure = QStringLiteral("openbox did not start (is the openbox package installed?)");
            return;
        }
        QByteArray said;
        for (int i = 0; i < 100 && !said.contains("ZQP-WINDOW-MANAGER-READY"); ++i) {
            if (m_windowManager.state() != QProcess::Running)
                break;
            m_windowManager.waitForReadyRead(200);
            said += m_windowManager.readAll();
        }
        if (!said.contains("ZQP-WINDOW-MANAGER-READY"))
            m_failure = QStringLiteral("openbox did not come up: ") + QString::fromLocal8Bit(said);
    }

    /// icewm's preferences in the session's own home.
    bool writeIceWmPreferences(const QByteArray& preferences)
    {
        const QString folder = m_home.filePath(QStringLiteral(".icewm"));
        QFile file(folder + QStringLiteral("/preferences"));
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(preferences) != preferences.size()) {
            m_failure = QStringLiteral("icewm's preferences could not be written");
            return false;
        }
        return true;
    }

    void startIceWm(int width, int height)
    {
        m_windowManager.setProgram(QStringLiteral("icewm"));
        m_windowManager.start();
        if (!m_windowManager.waitForStarted(10000)) {
            m_failure = QStringLiteral("icewm did not start (is the icewm package installed?)");
            return;
        }
        // icewm says nothing when it is ready: it is once it publishes a
        // work area smaller than the screen, its taskbar mapped.
        const QString workArea = QStringLiteral("%1, %2").arg(width).arg(height);
        QString last;
        for (int i = 0; i < 150; ++i) {
            if (m_windowManager.state() != QProcess::Running)
                break;
            last = rootProperty(QStringLiteral("_NET_WORKAREA"));
            if (last.contains(u'=') && !last.contains(workArea))
                return;
            QTest::qWait(100);
        }
        m_failure = QStringLiteral("icewm did not come up: ") + last + QString::fromLocal8Bit(m_windowManager.readAll());
    }

    /// A property of the root window as xprop prints it ("" if unread).
    [[nodiscard]] QString rootProperty(const QString& name) const
    {
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), name});
        if (!xprop.waitForFinished(5000))
            return {};
        return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_failure;
    bool m_ready = false;
};

namespace detail {
inline bool runXdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForStarted(5000))
        return false;
    // The event loop goes on while the keys are typed: the window takes
    // them as they come, as it does from a keyboard.
    const bool done = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 30000);
    return done && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}
}  // namespace detail

namespace detail {
/// What program prints, run on the desktop of this child (empty if it
/// could not run).
inline QString outputOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// The numbers after the "=" of an xprop line ("NAME(CARDINAL) = 0, 0, 1280, 998").
inline QList<int> xpropNumbers(const QString& line)
{
    QList<int> numbers;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return numbers;
    for (const QString& n : line.mid(equals + 1).split(u',')) {
        bool ok = false;
        const int value = n.trimmed().toInt(&ok);
        if (!ok)
            return {};
        numbers.append(value);
    }
    return numbers;
}
}  // namespace detail

/// The work area the window manager publishes on this child's desktop (the
/// screen less its panels), in pixels; an empty rectangle if unread.
inline QRect desktopWorkArea()
{
    const QList<int> n = detail::xpropNumbers(
        detail::outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    return n.size() >= 4 ? QRect(n[0], n[1], n[2], n[3]) : QRect();
}

/// Where window stands on this child's desktop with the window manager's
/// frame, in pixels, as the X server places its client area and the window
/// manager says its frame is (_NET_FRAME_EXTENTS); an empty rectangle while
/// the window is not framed.
inline QRect frameOnDesktop(const QWidget& window)
{
    const QString id = QString::number(window.winId());
    const QList<int> extents = detail::xpropNumbers(detail::outputOf(
        QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (extents.size() != 4)
        return {};
    const QString info = detail::outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto value = [&info](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const int x = value("Absolute upper-left X"), y = value("Absolute upper-left Y");
    const int width = value("Width"), height = value("Height");
    if (width <= 0 || height <= 0)
        return {};
    const int left = extents[0], right = extents[1], top = extents[2], bottom = extents[3];
    return QRect(x - left, y - top, width + left + right, height + top + bottom);
}

/// Types text as an operator's keyboard does, through the X server to the
/// window that has the keyboard (in a child on a desktop session), a key
/// every keyDelayMs; "\t" is Tab and "\n" Enter. True once all was typed.
inline bool typeOnDesktop(const QString& text, int keyDelayMs = 15)
{
    // xdotool types a line end as Linefeed, a key of its own; an operator
    // presses Return. Its chained commands take a command's arguments up to
    // the next command's name, and type takes all that follows, so each
    // line goes in a run of its own.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString delay = QString::number(keyDelayMs);
        if (!lines[i].isEmpty() &&
            !detail::runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), delay, lines[i]}))
            return false;
        if (i + 1 < lines.size() &&
            !detail::runXdotool({QStringLiteral("key"), QStringLiteral("--delay"), delay, QStringLiteral("Return")}))
            return false;
    }
    return true;
}

/// Presses keys named as X names them ("Tab", "alt+d", "F1") in turn.
inline bool pressOnDesktop(const QStringList& keys, int keyDelayMs = 15)
{
    return detail::runXdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                          QString::number(keyDelayMs)} + keys);
}

/// Presses keys (as pressOnDesktop names them), then types text as
/// typeOnDesktop does, its first line in the same run: nothing comes
/// between the last key and the first character but the key delay, as
/// from an operator's hands.
inline bool pressThenTypeOnDesktop(const QStringList& keys, const QString& text, int keyDelayMs = 15)
{
    const QString delay = QString::number(keyDelayMs);
    const int lineEnd = static_cast<int>(text.indexOf(u'\n'));
    const QString first = lineEnd < 0 ? text : text.left(lineEnd);
    QStringList args = QStringList{QStringLiteral("key"), QStringLiteral("--delay"), delay} + keys;
    if (!first.isEmpty())
        args += {QStringLiteral("type"), QStringLiteral("--delay"), delay, first};
    if (!detail::runXdotool(args))
        return false;
    if (lineEnd < 0)
        return true;
    return detail::runXdotool({QStringLiteral("key"), QStringLiteral("--delay"), delay, QStringLiteral("Return")}) &&
           typeOnDesktop(text.mid(lineEnd + 1), keyDelayMs);
}

/// Asks window to close as its window manager does when the operator
/// clicks its close box: the window manager's delete request (in a child on
/// a desktop session).
inline bool closeAsByItsCloseBox(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atom("WM_PROTOCOLS");
    request.data.data32[0] = atom("WM_DELETE_WINDOW");
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

}  // namespace testing_support

// Every window the program opens over a main window, left every way it can
// be left, on a desktop with a window manager (openbox, and icewm with its
// taskbar), the next contact typed at once at 10 ms a key, as an operator
// types it: Esc, Alt+D, Enter on Done, a click on the frame's close button,
// the window manager's close request and Alt+F4. From the key or request
// that closes the window, every key typed after it must reach the call box,
// in the order typed: none into the window closing, none lost while the
// window manager hands the keyboard back.
//
// A fault comes now and then, so a run by hand takes each cell of the table
// many times: ZQP_CLOSING_CONTACTS sets how many (30 for such a run; 2 in
// the suite, where the whole table, some 350 contacts, still meets a fault
// of one of the causes most times). ZQP_CLOSING_WINDOWS takes only the
// windows whose name holds its text.

#include "app/desktop_program.h"
#include "keying/end_signal_child.h"
#include "support/desktop_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace testing_support;

namespace {

constexpr char ChildTest[] = "ClosingWindowsOnADesktop.DISABLED_ChildTypesTheNextContactAsEachWindowCloses";
/// The child's mode: the main window and the window manager.
constexpr char ModePrefix[] = "desktop-closing-windows";
constexpr char ContactsVariable[] = "ZQP_CLOSING_CONTACTS";
constexpr int DefaultContactsEachWay = 2;
/// Only the windows whose name holds this text, when set (a run by hand).
constexpr char WindowsVariable[] = "ZQP_CLOSING_WINDOWS";
/// A key every this many milliseconds, as an operator types.
constexpr int KeyDelayMs = 10;
/// Logged before the table: the rate graph shows no graph with fewer.
constexpr int FirstContacts = 7;

enum class Way { Esc, AltD, EnterOnDone, CloseButton, WindowManagerClose, AltF4 };

const char* wayName(Way way)
{
    switch (way) {
    case Way::Esc: return "Esc";
    case Way::AltD: return "Alt+D";
    case Way::EnterOnDone: return "Enter on Done";
    case Way::CloseButton: return "close button";
    case Way::WindowManagerClose: return "window manager's close";
    case Way::AltF4: return "Alt+F4";
    }
    return "";
}

constexpr Way EveryWay[] = {Way::Esc,         Way::AltD,        Way::EnterOnDone,
                            Way::CloseButton, Way::WindowManagerClose, Way::AltF4};

struct Skipped {
    Way way;
    const char* reason;
};

/// A window the program opens over the main window, and how.
struct WindowRow {
    const char* name;
    /// Opens it from the main window, as an operator does (on the driving
    /// thread).
    std::function<bool(DesktopProgram&)> open;
    /// The ways that do not leave it, each with the reason.
    std::vector<Skipped> skipped;
    /// The caption of its Done ("Close" for the help page).
    const char* doneCaption = "Done";
    /// Those that do not leave it under icewm.
    std::vector<Skipped> skippedUnderIceWm = {};
};

/// Runs fn on the GUI thread and returns what it returns, from the driving
/// thread: the GUI thread may be inside a modal window's loop meanwhile.
template <typename F>
auto onGui(F fn) -> decltype(fn())
{
    using Result = decltype(fn());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            qApp, [&result, &fn] { result = fn(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

/// Waits on the driving thread until condition, asked on the GUI thread, holds.
bool waitOnGui(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!onGui(condition)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

/// Runs xdotool on the driving thread; true once it ended well.
bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::function<bool(DesktopProgram&)> byKeys(QStringList keys)
{
    return [keys](DesktopProgram&) {
        return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(KeyDelayMs)} +
                       keys);
    };
}

/// A right-click on the contact list's first row opens the edit dialog.
bool editFirstContact(DesktopProgram& program)
{
    const QPoint at = onGui([&program] {
        QTableView* list = program.main().contactListView;
        const QRect row = list->visualRect(list->model()->index(0, 0));
        return list->viewport()->mapToGlobal(row.center());
    });
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("3")});
}

const Skipped NoDoneAltD{Way::AltD, "no Done"};
const Skipped NoDoneEnter{Way::EnterOnDone, "no Done"};
/// A window that asks the window manager for a caption alone, Done its way
/// out: icewm gives it no close button and no Alt+F4 (openbox draws the
/// button all the same, and the window's close request runs Done).
const std::vector<Skipped> NoCloseBoxUnderIceWm{
    {Way::CloseButton, "icewm gives it no close button (it asks for a caption alone)"},
    {Way::AltF4, "icewm does not close it by Alt+F4 (it asks for a caption alone)"}};

// The windows the main windows open, with the ways that do not leave each.
// Not here: the windows opened over other windows (the WinKey and code
// practice windows over the CW window, the frequency test over the rig
// interface, the rover's county list over County Change), whose keys go back
// to the window below them by the same rule, and the message boxes, answered
// by a letter (out_of_state_window_list_test.cpp).
std::vector<WindowRow> outOfStateRows()
{
    return {
        {"rate graph (Alt+G)", byKeys({QStringLiteral("alt+g")}), {NoDoneAltD, NoDoneEnter}},
        {"county map (Alt+A)", byKeys({QStringLiteral("alt+a")}), {NoDoneAltD, NoDoneEnter}},
        {"county list (Alt+I)", byKeys({QStringLiteral("alt+i")}), {NoDoneAltD, NoDoneEnter}},
        {"help page (Alt+H)", byKeys({QStringLiteral("alt+h")}), {{Way::AltD, "its button is Close, no Done"}},
         "Close"},
        {"summary sheet (File > Write Submission File)", byKeys({QStringLiteral("alt+f"), QStringLiteral("w")}), {}},
        {"privileges (Ctrl+F)", byKeys({QStringLiteral("ctrl+f")}), {}},
        {"change frequency (Ctrl+G)", byKeys({QStringLiteral("ctrl+g")}),
         {{Way::Esc, "Esc stops a scan, it does not close the window"}}},
        {"edit contact (right-click in the list)", editFirstContact, {}},
        {"CW window (Ctrl+C)", byKeys({QStringLiteral("ctrl+c")}),
         {{Way::Esc, "Esc stops the CW being sent, it does not close the window"}}},
        {"voice keyer (Ctrl+P)", byKeys({QStringLiteral("ctrl+p")}),
         {{Way::Esc, "Esc stops the message playing, it does not close the window"}}},
        {"spotting window (Ctrl+D)", byKeys({QStringLiteral("ctrl+d")}),
         {{Way::Esc, "Esc is the TNC's command mode, it does not close the window"}}, "Done",
         NoCloseBoxUnderIceWm},
        {"rig interface (Ctrl+R)", byKeys({QStringLiteral("ctrl+r")}),
         {{Way::Esc, "Esc does not take the window away unsaved"}}, "Done", NoCloseBoxUnderIceWm},
        {"spectrum map (Ctrl+B)", byKeys({QStringLiteral("ctrl+b")}), {NoDoneAltD, NoDoneEnter}},
        {"voice navigation (Options > Voice Navigation)", byKeys({QStringLiteral("alt+o"), QStringLiteral("v")}), {}},
    };
}

std::vector<WindowRow> inStateRows()
{
    return {
        {"colours (Options > Appearance > Colors)",
         byKeys({QStringLiteral("alt+o"), QStringLiteral("a"), QStringLiteral("c")}),
         {}},
        {"county change (Change County)", byKeys({QStringLiteral("alt+n")}), {}},
        {"edit contact (right-click in the list)", editFirstContact, {}},
    };
}

int contactsEachWay()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(ContactsVariable, &ok);
    return ok && n > 0 ? n : DefaultContactsEachWay;
}

/// The window of the program that has the keyboard now, other than main.
QWidget* openedOver(const QWidget& main)
{
    QWidget* active = QApplication::activeWindow();
    return active && active != &main && active->isVisible() ? active : nullptr;
}

QAbstractButton* buttonCaptioned(QWidget& window, const char* caption)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        QString text = b->text();
        text.remove(u'&');
        if (text == QLatin1String(caption) && b->isVisible())
            return b;
    }
    return nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

/// Asks the window manager to close window, as a pager or a taskbar does
/// (_NET_CLOSE_WINDOW): the window manager sends the window its delete
/// request.
bool askWindowManagerToClose(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atomNamed(connection, "_NET_CLOSE_WINDOW");
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2;  // from a pager or a taskbar
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    return true;
}

/// Runs xdotool with the action's arguments followed by the typing of
/// contactLine and Enter (a carriage return, which xdotool types as the
/// Return key), so that nothing comes between the action and the first key
/// but the key delay.
bool actThenType(const QStringList& action, const QString& contactLine)
{
    QStringList args = action;
    args += {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(KeyDelayMs), contactLine + u'\r'};
    return xdotool(args);
}

/// Leaves window the given way and types contactLine, then Enter.
bool leaveThenType(const QPointer<QWidget>& window, Way way, const char* doneCaption, const QString& contactLine)
{
    const QString delay = QString::number(KeyDelayMs);
    const QStringList key = {QStringLiteral("key"), QStringLiteral("--delay"), delay};
    switch (way) {
    case Way::Esc: return actThenType(key + QStringList{QStringLiteral("Escape")}, contactLine);
    case Way::AltD: return actThenType(key + QStringList{QStringLiteral("alt+d")}, contactLine);
    case Way::AltF4: return actThenType(key + QStringList{QStringLiteral("alt+F4")}, contactLine);
    case Way::EnterOnDone: {
        // The operator has tabbed to Done.
        const bool focused = onGui([&] {
            QAbstractButton* done = window ? buttonCaptioned(*window, doneCaption) : nullptr;
            if (done)
                done->setFocus(Qt::TabFocusReason);
            return done != nullptr;
        });
        if (!focused || !waitOnGui([&] {
                QWidget* focus = QApplication::focusWidget();
                auto* button = qobject_cast<QAbstractButton*>(focus);
                return button && window && button->window() == window && button->isVisible();
            }, 5000))
            return false;
        return actThenType(key + QStringList{QStringLiteral("Return")}, contactLine);
    }
    case Way::CloseButton: {
        // The close button is the last of the title bar's, at its right end:
        // 12 pixels square, 3 from the frame's top, under openbox's default
        // theme; 28 by 19 from 5 pixels down under icewm's.
        const QRect frame = onGui([&] { return window ? frameOnDesktop(*window) : QRect(); });
        if (frame.isEmpty())
            return false;
        const QPoint at(frame.right() - 13, frame.top() + 11);
        // The server takes the move, then the click, in the order asked.
        return actThenType({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                            QStringLiteral("click"), QStringLiteral("1")},
                           contactLine);
    }
    case Way::WindowManagerClose:
        if (!onGui([&] { return window && askWindowManagerToClose(*window); }))
            return false;
        return actThenType({QStringLiteral("sleep"), QStringLiteral("0")}, contactLine);
    }
    return false;
}

/// What the driving thread found.
struct Outcome {
    QStringList faults;
    QStringList skipped;
    QString broken;  ///< a step that could not be taken at all
    int typed = 0;
};

/// Takes every cell of the table on the driving thread, the program's
/// windows working on the GUI thread meanwhile.
Outcome driveTheTable(DesktopProgram& program, bool outOfState, bool iceWm)
{
    Outcome out;
    MainWindowBase& w = program.main();
    const int each = contactsEachWay();
    int logged = onGui([&] { return program.contacts(); });
    const QString only = qEnvironmentVariable(WindowsVariable);
    for (const WindowRow& row : outOfState ? outOfStateRows() : inStateRows()) {
        if (!only.isEmpty() && !QString::fromLatin1(row.name).contains(only))
            continue;
        for (const Way way : EveryWay) {
            std::vector<Skipped> skipped = row.skipped;
            if (iceWm)
                skipped.insert(skipped.end(), row.skippedUnderIceWm.begin(), row.skippedUnderIceWm.end());
            const auto skip =
                std::find_if(skipped.begin(), skipped.end(), [way](const Skipped& s) { return s.way == way; });
            const QString cell = QStringLiteral("%1, %2").arg(QLatin1String(row.name), QLatin1String(wayName(way)));
            if (skip != skipped.end()) {
                out.skipped << cell + QStringLiteral(": ") + QLatin1String(skip->reason);
                continue;
            }
            for (int i = 0; i < each; ++i, ++out.typed) {
                const int n = out.typed;
                const QString call = QStringLiteral("w%1a%2%3")
                                         .arg(n % 10)
                                         .arg(QChar(u'a' + (n / 10) % 26))
                                         .arg(QChar(u'a' + (n / 260) % 26));
                const QString serial = QString::number(100 + n);
                const QString contact =
                    call + u'\t' + serial + (outOfState ? QStringLiteral("\tkern") : QStringLiteral("\tct"));
                if (!row.open(program)) {
                    out.broken = cell + QStringLiteral(": could not open");
                    return out;
                }
                QPointer<QWidget> window;
                if (!waitOnGui([&] { return (window = openedOver(w)) != nullptr; }, 10000)) {
                    out.broken = cell + QStringLiteral(": did not open");
                    return out;
                }
                // A box that says why the window cannot open is no cell of
                // the table.
                if (const QString box = onGui([&] {
                        auto* message = qobject_cast<QMessageBox*>(window.data());
                        return message ? message->windowTitle() + u' ' + message->text() : QString();
                    });
                    !box.isEmpty()) {
                    out.broken = cell + QStringLiteral(": a box opened instead: ") + box;
                    return out;
                }
                // The operator sees the window before leaving it.
                QThread::msleep(100);
                if (!leaveThenType(window, way, row.doneCaption, contact)) {
                    out.broken = cell + QStringLiteral(": could not be left that way");
                    return out;
                }
                const bool done = waitOnGui([&] { return program.contacts() == logged + 1; }, 5000);
                const QString fault = onGui([&] {
                    const bool stillOpen = window && window->isVisible();
                    const auto record = done ? program.fx.state.log.contacts.record(logged + 1).toRecord()
                                             : contactlog::ContactRecord{};
                    const QString county = outOfState ? QStringLiteral("Kern") : QString();
                    const QString spc = outOfState ? record.LogSPC : QStringLiteral("CT");
                    if (done && record.LogCall == call.toUpper() && record.LogSerialRcvd == serial &&
                        record.LogCountyRcvd == county && record.LogSPC == spc && !stillOpen)
                        return QString();
                    return QStringLiteral("%1: %2 %3 logged as \"%4 %5 %6%7\"%8")
                        .arg(cell, call.toUpper(), serial, record.LogCall, record.LogSerialRcvd,
                             record.LogCountyRcvd, record.LogSPC,
                             stillOpen ? QStringLiteral(", the window still open") : QString());
                });
                if (fault.isEmpty()) {
                    ++logged;
                    continue;
                }
                out.faults << fault;
                // Back to a main window with empty boxes.
                onGui([&] {
                    if (window && window->isVisible())
                        window->hide();
                    w.activateWindow();
                });
                (void)waitOnGui([&] { return QApplication::activeWindow() == &w; }, 5000);
                QThread::msleep(300);
                logged = onGui([&] {
                    w.clearEntryFields();
                    return program.contacts();
                });
            }
        }
    }
    return out;
}

// The child's part: the program on the desktop, every window of the table
// left every way that leaves it, a contact typed at once after each. A
// thread of its own drives it, as an operator's hands do: the windows run
// modally, and a test that opened one from the GUI thread would wait inside
// it.
TEST(ClosingWindowsOnADesktop, DISABLED_ChildTypesTheNextContactAsEachWindowCloses)
{
    const QList<QByteArray> mode = endSignalChildMode().split(':');
    if (mode.size() != 3 || mode[0] != ModePrefix)
        GTEST_SKIP() << "run by ClosingWindowsOnADesktop's other tests";
    printReady();
    const bool outOfState = mode[1] == "out";
    const bool iceWm = mode[2] == "icewm";
    // In the party state a rover, whose window offers Change County.
    DesktopProgram program(outOfState, FixtureClock::Manual, !outOfState);
    MainWindowBase& w = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    w.txtCall->setFocus();

    // Contacts to edit and to graph (the rate graph wants seven), typed as
    // the others.
    for (int i = 1; i <= FirstContacts; ++i) {
        const QString contact = QStringLiteral("w9zz%1\t%2\t%3")
                                    .arg(QChar(u'a' + i))
                                    .arg(i)
                                    .arg(outOfState ? QStringLiteral("kern") : QStringLiteral("ct"));
        ASSERT_TRUE(typeOnDesktop(contact + u'\n', KeyDelayMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() == i; }, 5000));
    }

    Outcome outcome;
    std::atomic<bool> finished = false;
    std::unique_ptr<QThread> driver(QThread::create([&] {
        outcome = driveTheTable(program, outOfState, iceWm);
        finished = true;
    }));
    driver->start();
    (void)QTest::qWaitFor([&] { return finished.load(); }, 3600000);
    ASSERT_TRUE(finished.load());
    driver->wait();
    std::printf("ZQP CONTACTS %d FAULTS %d\nSkipped:\n%s\n", outcome.typed, static_cast<int>(outcome.faults.size()),
                qPrintable(outcome.skipped.join(u'\n')));
    std::fflush(stdout);
    EXPECT_TRUE(outcome.broken.isEmpty()) << outcome.broken.toStdString();
    EXPECT_TRUE(outcome.faults.isEmpty()) << outcome.faults.size() << " of " << outcome.typed << ":\n"
                                          << outcome.faults.join(u'\n').toStdString();
    // None of the keys reached the windows left: the rig list chose no rig.
    EXPECT_EQ(program.fx.state.prefs.RigType, QStringLiteral("None"));
}

void expectEveryContactWhole(WindowManager manager, bool outOfState)
{
    const QByteArray mode = QByteArray(ModePrefix) + (outOfState ? ":out:" : ":in:") +
                            (manager == WindowManager::IceWm ? "icewm" : "openbox");
    const DesktopSession desktop(1280, 1024, manager);
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QString::fromLatin1(ChildTest), mode, 3600000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    // The figures of the run, for a run by hand.
    for (const QByteArray& line : run.out.split('\n'))
        if (line.startsWith("ZQP CONTACTS"))
            std::printf("%s\n", line.constData());
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(ClosingWindowsOnADesktop, OutOfStateWindowsUnderOpenbox)
{
    expectEveryContactWhole(WindowManager::Openbox, true);
}

TEST(ClosingWindowsOnADesktop, OutOfStateWindowsUnderIceWmWithItsTaskbar)
{
    expectEveryContactWhole(WindowManager::IceWm, true);
}

TEST(ClosingWindowsOnADesktop, InStateWindowsUnderOpenbox)
{
    expectEveryContactWhole(WindowManager::Openbox, false);
}

TEST(ClosingWindowsOnADesktop, InStateWindowsUnderIceWmWithItsTaskbar)
{
    expectEveryContactWhole(WindowManager::IceWm, false);
}

}  // namespace

// The main window's life after loading: activation, the mouse over its
// surface, and the closing that ends the program. Closing is refused while
// the port sender keys a message; otherwise it unloads every window that
// works for this one, in a fixed order, backs up a changed log, banks a
// running operating-time clock and ends the program. Exit ends it at once.
// Taken inside a nested loop (a send, a box, a modal window), either lets
// the lines up, ends the loops and does the rest once they have returned.

#include "app/main_window_base.h"

#include "app/app_state.h"
#include "app/closing.h"
#include "app/form_size.h"
#include "platform/controls.h"
#include "platform/nested_loops.h"
#include "platform/screen.h"
#include "app/rover_county_change_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

bool MainWindowBase::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        onActivate();
    return QMainWindow::event(event);
}

void MainWindowBase::onActivate()
{
    if (!m_frameChecked) {
        // The window manager has framed the window by its first activation;
        // the frame is known only now, and the window is fitted again when
        // with it the window would reach past the screen.
        m_frameChecked = true;
        QTimer::singleShot(0, this, [this] { keepFrameOnScreen(); });
    }
    refreshBandMap();
    // Whichever window hands the keyboard back, what the operator types next
    // is a contact: the focus goes to the call box unless it is in an entry
    // box already (a contact half typed stays where it was).
    if (!isEntryBox(focusWidget()))
        txtCall->setFocus();
}

void MainWindowBase::keepFrameOnScreen()
{
    if (m_programEnded || !isVisible())
        return;
    // Where the window really stands with its frame: the window manager
    // may have placed it elsewhere than asked.
    const QRect onScreen = frameGeometry();
    const double tw = platform::TwipsPerPixel;
    const QRectF outer(onScreen.x() * tw, onScreen.y() * tw, onScreen.width() * tw, onScreen.height() * tw);
    app::keepFrameInWorkArea(frame(), m_state, outer);
}

void MainWindowBase::refreshBandMap()
{
    if (!lblDX->isHidden())
        m_services.spots().displayBandMapLabels();
}

void MainWindowBase::onMouseMove()
{
    // A duplicate warning, the partial calls or a spot's details go as soon
    // as the mouse leaves the controls.
    lblDupe->clear();
}

void MainWindowBase::closeEvent(QCloseEvent* event)
{
    if (m_programEnded) {
        event->accept();
        return;
    }
    bool Cancel = false;
    onQueryUnload(Cancel);
    if (Cancel) {
        event->ignore();
        return;
    }
    if (platform::nestedLoopDepth() > 0) {
        // A handler's loop is on the stack (a send, a paste, a box or a
        // modal window over this one): its windows cannot go under it. The
        // loops end, and the close comes again once they have returned.
        // The lines go up at once, as for an end signal.
        event->ignore();
        app::stopKeyingForGood(m_state.keying);
        m_services.releaseKeyingAndPorts();
        platform::endNestedLoops();
        platform::whenLoopsUnwound([self = QPointer<MainWindowBase>(this)] {
            if (self)
                self->close();
        });
        return;
    }
    onUnload();
    event->accept();
    onTerminate();
}

void MainWindowBase::onQueryUnload(bool& Cancel)
{
    // The port sender lets events run between characters: with its buffer
    // emptied it stops after the character it is keying, and the operator's
    // next close goes through.
    if (app::closeRequestRefused(m_state.keying))
        Cancel = true;
}

void MainWindowBase::onUnload()
{
    using app::SatelliteWindow;
    app::stopKeyingForGood(m_state.keying);
    for (SatelliteWindow which : {SatelliteWindow::VoiceKeyerWindow, SatelliteWindow::CwWindow,
                                  SatelliteWindow::VoiceNavigationWindow, SatelliteWindow::SpottingWindow,
                                  SatelliteWindow::SpectrumMap, SatelliteWindow::RigInterfaceWindow})
        m_services.unload(which);
    if (m_unloadRouter)
        m_unloadRouter();
    if (m_rover)
        m_rover->unload();
    m_services.unload(SatelliteWindow::WinKeyWindow);
    app::backUpLog(m_state);
}

void MainWindowBase::onTerminate()
{
    app::bankRunningOperatingTime(m_state);
    endProgram();
}

void MainWindowBase::closeOnEndRequest()
{
    if (m_programEnded)
        return;
    // The close request without its refusal: the buffer is emptied, and a
    // running send loop has seen the end request and keys nothing more.
    app::stopKeyingForGood(m_state.keying);
    onUnload();
    onTerminate();
}

void MainWindowBase::onExitClicked()
{
    // Exit skips the closing that unloads each window, and with it the
    // windows' own closing steps: the keying lines and ports are released
    // here, and a message being keyed ends after its current character,
    // so that no transmitter stays keyed after the program has gone.
    app::stopKeyingForGood(m_state.keying);
    m_services.releaseKeyingAndPorts();
    // Exit from inside a send or a wait: it ends, and the program with it
    // once its handler has returned.
    if (platform::nestedLoopDepth() > 0)
        platform::endNestedLoops();
    platform::whenLoopsUnwound([self = QPointer<MainWindowBase>(this)] {
        if (!self || self->m_programEnded)
            return;
        app::bankRunningOperatingTime(self->m_state);
        self->endProgram();
    });
}

void MainWindowBase::endProgram()
{
    m_programEnded = true;
    rateTimer->stop();
    clockTimer->stop();
    if (m_state.endProgram)
        m_state.endProgram();
}

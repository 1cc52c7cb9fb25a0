/*
 * Lets carets blink only while input keeps coming: a single-shot timer, restarted by each key,
 * click, wheel turn or input-method event the application-wide filter sees, sets a zero blink
 * period when it runs out, and the next such event restores the desktop's period. A period of zero
 * or less leaves the timer and filter unarmed.
 */
#include "platform/caret_rest.h"

#include <QApplication>
#include <QEvent>

namespace platform {

CaretRest::CaretRest(int restMs, QObject* parent) : QObject(parent), m_flashMs(QApplication::cursorFlashTime())
{
    if (m_flashMs <= 0)
        return;
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(restMs);
    connect(&m_restTimer, &QTimer::timeout, this, [this] { rest(); });
    qApp->installEventFilter(this);
    m_restTimer.start();
}

CaretRest::~CaretRest()
{
    if (m_resting)
        QApplication::setCursorFlashTime(m_flashMs);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        wake();
        break;
    default:
        break;
    }
    // Watching never swallows input: each event goes on to its target.
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    m_resting = true;
    // Every caret takes the new period at once: a steady caret, shown.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (m_resting) {
        m_resting = false;
        QApplication::setCursorFlashTime(m_flashMs);
    }
    m_restTimer.start();
}

}  // namespace platform

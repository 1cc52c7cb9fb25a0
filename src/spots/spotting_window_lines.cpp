// The spotting window's monitor box and caption, drawn from what the spot
// feed tells.
//
// Text arrives in bursts (a TNC read, a telnet data event): the monitor box
// is drawn once per burst, after the handler, not once per line.

#include "spots/spotting_window.h"

#include "spots/spot_feed.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

const QString& SpottingWindow::monitorText() const { return m_feed.monitorText(); }

qsizetype SpottingWindow::monitorCaret() const { return m_feed.monitorCaret(); }

void SpottingWindow::refreshMonitorBox()
{
    if (m_monitorRefreshPending)
        return;
    m_monitorRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_monitorRefreshPending = false;
        // The box shows each CR LF as one line break.
        QString shown = m_feed.monitorText();
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        monitorBox->setPlainText(shown);
        QTextCursor cursor = monitorBox->textCursor();
        cursor.movePosition(m_feed.monitorCaret() > 1 ? QTextCursor::End : QTextCursor::Start);
        monitorBox->setTextCursor(cursor);
        monitorBox->ensureCursorVisible();
    });
}

void SpottingWindow::onStationChanged(const QString& call)
{
    // The caption says which station the AGW Packet Engine connects to.
    setWindowTitle(call.isEmpty() ? QStringLiteral("DX Spotting Setup")
                                  : QStringLiteral("DX Spotting Setup - Connected to ") + call);
}

#include "platform/click_selection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

namespace platform {

namespace {

class FocusClickSelection : public QObject {
public:
    explicit FocusClickSelection(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || m_delivering)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // The got-focus handler runs as the focus arrives, before the
            // press that brought it is handled.
            m_focusClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            return false;
        case QEvent::FocusOut:
            m_focusClick = m_held = false;
            return false;
        case QEvent::MouseButtonPress:
            return pressed(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            // The selection stays as the handler made it until the button
            // comes up.
            return m_held;
        case QEvent::MouseButtonRelease:
            m_held = false;
            return false;
        default:
            return false;
        }
    }

private:
    bool pressed(QMouseEvent* press)
    {
        const bool focusClick = std::exchange(m_focusClick, false);
        if (!focusClick || press->button() != Qt::LeftButton || !m_box->hasSelectedText())
            return false;
        const int start = m_box->selectionStart();
        const int length = static_cast<int>(m_box->selectedText().size());
        const bool caretAtStart = m_box->cursorPosition() == start;
        // The box handles the press as ever (the focus frame, the input
        // panel), then gets the selection back.
        m_delivering = true;
        QApplication::sendEvent(m_box, press);
        m_delivering = false;
        if (caretAtStart)
            m_box->setSelection(start + length, -length);
        else
            m_box->setSelection(start, length);
        m_held = true;
        return true;
    }

    QLineEdit* m_box;
    bool m_focusClick = false;
    bool m_held = false;
    bool m_delivering = false;
};

}  // namespace

void keepSelectionThroughFocusClick(QLineEdit* box)
{
    if (box)
        new FocusClickSelection(box);
}

}  // namespace platform

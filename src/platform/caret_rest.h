#pragma once
// The text caret blinks while the operator works and rests, shown steady,
// once neither the keyboard nor the mouse has been used for a while. A
// blinking caret in the call box wakes the program, and the display server
// with it, twice a second all contest long with nothing to do; a desktop
// of the GTK kind stops its carets the same way. The first key, click or
// wheel turn after the rest brings back the desktop's own blinking.
//
// One of these lives for the whole run, installed on the application.

#include <QObject>
#include <QTimer>

namespace platform {

class CaretRest final : public QObject {
public:
    /// How long the keyboard and the mouse stay unused before the caret
    /// rests, by default.
    static constexpr int RestMs = 10'000;

    /// Watches the application's input from now on; restMs as above.
    explicit CaretRest(int restMs = RestMs, QObject* parent = nullptr);
    /// The desktop's blinking comes back.
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    /// The caret is resting: no caret blinks.
    [[nodiscard]] bool resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer m_restTimer;
    /// The desktop's blink period (0: its carets never blink).
    int m_flashMs = 0;
    bool m_resting = false;
};

}  // namespace platform

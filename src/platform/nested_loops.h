#pragma once
// The loops that run inside a handler: a modal window or box (its exec()),
// and the waits that let pending events run (letPendingEventsRun, so the
// send, paste and rig waits). While one runs, the handler below it is still
// on the stack with every object it uses; a window deleted from an event
// handled inside the loop would be gone when the handler goes on.
//
// So the program's ending never destroys anything from inside such a loop:
// it ends every loop on the stack (each modal window and box is closed with
// its cancelling answer, no new one opens, and the waits give up on their
// own ending flags), and hands its teardown to whenLoopsUnwound, which runs
// it once the stack is back in the main event loop.
//
// The count is of the one GUI thread, the way Qt counts its own event loops,
// so it is kept here rather than passed around.

#include <functional>

class QDialog;

namespace platform {

/// Counts one nested loop for its lifetime.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
};

/// How many nested loops are on the stack now.
[[nodiscard]] int nestedLoopDepth();

/// Runs dialog modally as exec() does, counted as a nested loop. While the
/// loops are being ended it shows nothing and returns QDialog::Rejected.
int execModal(QDialog& dialog);

/// The program is ending: every modal window and box open now is closed
/// with its cancelling answer (QDialog::Rejected, without the window's own
/// close or reject handling), and until the stack has unwound execModal
/// opens none. The waits that let events run end on their own flags.
void endNestedLoops();

/// True from endNestedLoops until the loops have unwound.
[[nodiscard]] bool nestedLoopsEnding();

/// Runs job at once when no nested loop is on the stack, otherwise from the
/// event loop once the outermost nested loop has returned. Jobs run in the
/// order they were handed over.
void whenLoopsUnwound(std::function<void()> job);

/// Runs job from an event loop with no more than depth nested loops on the
/// stack: from the next event loop when it is so already, otherwise once
/// the loops above have returned. Nothing that runs below that depth is
/// then waiting in the middle of a handler. Jobs run in the order handed
/// over.
void whenLoopsUnwoundTo(int depth, std::function<void()> job);

}  // namespace platform

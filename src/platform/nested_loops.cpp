#include "platform/nested_loops.h"

#include "platform/closing_keys.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

int depth = 0;
bool ending = false;
std::vector<std::function<void()>> unwoundJobs;
/// Jobs waiting for the stack to unwind to a depth, with that depth.
std::vector<std::pair<int, std::function<void()>>> depthJobs;

void runUnwoundJobs()
{
    // Posted when the outermost loop returned; another one may have begun
    // before the post was delivered, and then it posts again when it ends.
    if (depth > 0 || unwoundJobs.empty())
        return;
    auto jobs = std::exchange(unwoundJobs, {});
    ending = false;
    for (auto& job : jobs)
        job();
}

void runDepthJobs()
{
    // Run from an event loop; one at a depth still too deep keeps its job
    // for the end of the loops above.
    std::vector<std::function<void()>> ready;
    std::erase_if(depthJobs, [&ready](auto& job) {
        if (job.first < depth)
            return false;
        ready.push_back(std::move(job.second));
        return true;
    });
    for (auto& job : ready)
        job();
}

void postDepthJobs() { QMetaObject::invokeMethod(QCoreApplication::instance(), &runDepthJobs, Qt::QueuedConnection); }

}  // namespace

NestedLoop::NestedLoop() { ++depth; }

NestedLoop::~NestedLoop()
{
    if (--depth == 0 && !unwoundJobs.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &runUnwoundJobs, Qt::QueuedConnection);
    if (std::any_of(depthJobs.begin(), depthJobs.end(), [](const auto& job) { return job.first >= depth; }))
        postDepthJobs();
}

int nestedLoopDepth() { return depth; }

int execModal(QDialog& dialog)
{
    if (ending) {
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    NestedLoop counted;
    // A window opened modally over another modal window belongs to it, as a
    // box does to the window it is parented to. Without that, the toolkit
    // takes the window, once closed, for one the window below blocks, and
    // drops the keys the window system still hands it (typed before it
    // closed), which the next window must get (closing_keys.h).
    QWidget* below = QApplication::activeModalWidget();
    if (below && below != &dialog && !dialog.parentWidget()) {
        (void)dialog.winId();
        if (QWindow* own = dialog.windowHandle(); own && !own->transientParent())
            own->setTransientParent(below->windowHandle());
    }
    const int result = dialog.exec();
    // The caller is about to destroy the window.
    takeKeysTypedInto(&dialog);
    return result;
}

void endNestedLoops()
{
    ending = true;
    // Innermost first would be tidier, but the order does not matter: each
    // closed window's exec() returns once the loops above it have returned.
    const QWidgetList windows = QApplication::topLevelWidgets();
    std::vector<QPointer<QDialog>> modal;
    for (QWidget* w : windows)
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() &&
            (dialog->isModal() || dialog->windowModality() != Qt::NonModal))
            modal.emplace_back(dialog);
    for (const QPointer<QDialog>& dialog : modal)
        if (dialog)
            dialog->done(QDialog::Rejected);
}

bool nestedLoopsEnding() { return ending; }

void whenLoopsUnwoundTo(int target, std::function<void()> job)
{
    depthJobs.emplace_back(target, std::move(job));
    if (depth <= target)
        postDepthJobs();
}

void whenLoopsUnwound(std::function<void()> job)
{
    unwoundJobs.push_back(std::move(job));
    if (depth == 0)
        runUnwoundJobs();
}

}  // namespace platform

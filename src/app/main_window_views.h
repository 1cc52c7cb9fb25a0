#pragma once
// What each subsystem sees of the main window: one small view each, made
// of what that subsystem reads there and what it shows there. Both main
// windows implement every view (MainWindowBase), so no subsystem knows the
// main window's class or any of its other controls.
//
// A subsystem reaches its view one way: app::wireProgram hands it over
// (ReachesMainWindow::reachMainWindowBy), and it names the main window that
// is open, the one the main window router holds. It is null before setup's
// hand-over and once the main window's closing has let go of the router, so
// a subsystem asks for it afresh each time and keeps no view across a wait
// that lets events run.
//
//   CW keying      CwMessageView     a message's "!" logs the contact in the
//                                    entry boxes; its text on the dialog line
//   DX spotting    SpotDisplayView   the spot list, the band map and its
//                                    labels, the call box a clicked spot fills
//   reports        ReportView        the contact list, the counties worked,
//                                    the county box, Delete
//   rig control    ModalOwnerView    the window the privileges chart opens over

#include "log/dupe_checks.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <utility>

class QDialog;
class QLabel;
class QLineEdit;
class QMainWindow;
class QTreeView;

namespace platform {
class LineControl;
}

namespace app {

class ContactListModel;

/// The main window as the owner of the modal windows a subsystem opens over
/// it (the privileges chart, the spectrum map, the reports' dialogs).
class ModalOwnerView {
public:
    /// The main window itself: the modal window's parent, activated again
    /// once the modal window is gone.
    [[nodiscard]] virtual QMainWindow& widget() = 0;
    /// Shows dialog modally over the window and returns once it is hidden:
    /// through the window's runModal when a test has set one, else in a loop
    /// of its own (platform::execModal).
    virtual void showModally(QDialog& dialog) = 0;

protected:
    ~ModalOwnerView() = default;
};

/// The CW window's side of the main window: a "!" in the message being sent
/// logs the contact standing in the entry boxes, the keys typed while the
/// message ran towards it go on to the boxes, and the message's text shows
/// on the dialog line.
class CwMessageView {
public:
    /// True when the call box holds a call: only then does a "!" log.
    [[nodiscard]] virtual bool callEntered() const = 0;
    /// The window's logging routine, as Enter runs it.
    virtual void logEnteredContact() = 0;
    /// The keys kept back while the message was keyed go to the boxes.
    virtual void takeKeysKeptBack() = 0;
    /// Puts text on the dialog line (lblDialog).
    virtual void showOnDialogLine(const QString& text) = 0;

protected:
    ~CwMessageView() = default;
};

/// DX spotting's side of the main window: the spot display at its bottom
/// (the spot list, or the band map with its line, its five scale captions
/// and its fifty spot labels), which makes room for itself by moving every
/// control of the window, and the call box a clicked spot's call goes to.
class SpotDisplayView : public virtual ModalOwnerView {
public:
    [[nodiscard]] virtual QTreeView& spotList() = 0;                        ///< txtDX
    /// The band map's panel; shown exactly while the band map is the
    /// display shown.
    [[nodiscard]] virtual QLabel& bandMapPanel() = 0;                       ///< lblDX
    [[nodiscard]] virtual platform::LineControl& bandMapLine() = 0;         ///< lineDX
    [[nodiscard]] virtual std::array<QLabel*, 5>& scaleLabels() = 0;        ///< lblFreqSpot
    [[nodiscard]] virtual std::array<QLabel*, 50>& spotLabels() = 0;        ///< lblDXSpot
    /// The spot store's id of the spot each spot label shows, 0 for none.
    [[nodiscard]] virtual std::array<quint64, 50>& spotLabelShows() = 0;    ///< lblDXSpotShows
    /// The multiplier lists reach down to their line again, once the
    /// display has moved the window's controls.
    virtual void fitListHeights() = 0;
    /// A clicked spot's call: into the call box, which gets the focus, and
    /// on as Tab moves on (MainWindowBase::takeSpotCall).
    virtual void takeSpotCall(const QString& call) = 0;
    /// A call put into the call box for a new contact, with nothing before
    /// it to undo (the spectrum map's right-click).
    virtual void takeCallForNewContact(const QString& call) = 0;
    /// The call box takes the keyboard.
    virtual void focusCallBox() = 0;

protected:
    ~SpotDisplayView() = default;
};

/// The reports' side of the main window: what the edit dialogs, the
/// submission writer, the clipboard copy and the views of the log read and
/// write there.
class ReportView : public virtual ModalOwnerView {
public:
    /// Which window it is: a contact is edited in that window's dialog.
    [[nodiscard]] virtual contactlog::WindowKind kind() const = 0;
    /// The contact list as it shows (copied to the clipboard).
    [[nodiscard]] virtual ContactListModel& contactList() const = 0;
    /// The names of the counties-worked list, in its order (the county map).
    [[nodiscard]] virtual QStringList countiesWorked() const = 0;
    /// The county box, which the county list fills.
    [[nodiscard]] virtual QLineEdit& countyBox() = 0;
    /// Delete Contact: asks, then deletes the contact of the list's
    /// selected row (the edit dialogs' Delete Dupe runs it).
    virtual void onDeleteClicked() = 0;

protected:
    ~ReportView() = default;
};

/// How a subsystem reaches its view of the main window that is open: the
/// wiring hands it over once; mainWindow() is null while no main window is
/// open, or when none was handed over (a subsystem on its own in a test).
template <class View>
class ReachesMainWindow {
public:
    void reachMainWindowBy(std::function<View*()> mainWindow) { m_mainWindow = std::move(mainWindow); }

protected:
    ~ReachesMainWindow() = default;
    [[nodiscard]] View* mainWindow() const { return m_mainWindow ? m_mainWindow() : nullptr; }

private:
    std::function<View*()> m_mainWindow;
};

}  // namespace app

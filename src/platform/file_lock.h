#pragma once
// Advisory locks on a file that other programs may write while this one
// runs (the contact log: a second logger, a sync, a script adding lines).
//
// FileLock is held for as long as the program works on the file: an
// exclusive flock, so a second copy of the program that finds the file
// locked writes nothing into it rather than write beside the first. A
// file replaced by a rename (a rewrite) is a new file: the lock moves to
// it before it takes the name, so no other copy can take it first.
//
// WriteLock is held across one write (an append, a rewrite): an exclusive
// fcntl lock of the whole file, the kind programs take that lock a file
// before they write it, so their writes and this program's never
// interleave. Neither lock binds a program that takes none: what such a
// program adds is kept by appending at the file's end (O_APPEND) and by
// checking the file again under the lock.

#include <QString>
#include <sys/types.h>

namespace platform {

enum class LockOutcome {
    Held,     ///< the file is held by this object
    InUse,    ///< another copy of the program (or another program) holds it
    NoFile,   ///< there is no file to hold (and none was to be made)
    Failed,   ///< it cannot be opened; the error says why
};

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    /// A copy holds nothing: one file is held by one object only.
    FileLock(const FileLock&) noexcept {}
    FileLock& operator=(const FileLock& other) noexcept;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    /// Holds the file path names now, opening it (making it first when
    /// create is set). A file that replaced the one held (renamed into its
    /// place by another program) is held afresh. On Failed, error (when
    /// given) is the system's reason. A file system without locks holds
    /// nothing back: the file counts as held.
    LockOutcome hold(const QString& path, bool create, QString* error = nullptr);

    /// The file open as descriptor is about to take the place of the one
    /// held (a rewrite's temporary file, before its rename): it is held
    /// from now on, the one it replaces kept open until keepReplacement()
    /// or undoReplacement(). Given the file held, or the one it replaces
    /// (a rewrite that went back to writing in place), nothing changes, or
    /// the replacement is undone.
    void holdReplacement(int descriptor);
    /// The replacement took the name. The file it replaced is let go, but
    /// kept open as the former file (until the next replacement), its
    /// first knownSize bytes known: another program that opened it by its
    /// name before the rename still writes there. A knownSize below 0 lets
    /// it go at once (a new log: nothing of the old file is wanted).
    void keepReplacement(qint64 knownSize);
    /// The replacement never took the name: the file held before is held again.
    void undoReplacement();
    /// The file the last replacement replaced, open; -1 when none.
    [[nodiscard]] int formerDescriptor() const { return m_former; }
    /// How much of the former file is known: what lies beyond was written
    /// there by another program after the rename, and belongs in the file.
    qint64 formerKnownSize = 0;

    void release();
    /// The file held, open (for reading and writing where allowed); -1 when none.
    [[nodiscard]] int descriptor() const { return m_fd; }
    /// True when the last hold found the file held by someone else.
    [[nodiscard]] bool inUseElsewhere() const { return m_inUse; }

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    static bool identityOf(int fd, Identity& id);

    int m_fd = -1;
    Identity m_id;
    int m_replaced = -1;
    Identity m_replacedId;
    bool m_replacing = false;
    int m_former = -1;
    bool m_inUse = false;
};

/// An exclusive lock of the whole file open as descriptor for the time of
/// one write; let go when the object ends.
class WriteLock {
public:
    /// Waits up to waitMs for another program's lock to be let go. A file
    /// system without locks, or a descriptor not open for writing, takes
    /// no lock and holds nothing back.
    explicit WriteLock(int descriptor, int waitMs = 500);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    /// True when another program held the file locked all that time.
    [[nodiscard]] bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_locked = false;
    bool m_busy = false;
};

/// The text for a file held by another copy of the program (or another
/// program): this copy writes nothing into it.
[[nodiscard]] QString fileInUseText(const QString& path);
/// The text for a file another program kept locked for writing.
[[nodiscard]] QString fileBusyText(const QString& path);

}  // namespace platform

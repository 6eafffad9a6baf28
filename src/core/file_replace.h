// Replacing a file so that it is never lost half-way: the new content is written beside the
// file, flushed to disk, renamed over it, and the folder flushed so that the rename itself
// survives a power cut. Whatever fails, the old file stays as it was and no temporary file is
// left behind; only a crash between the write and the rename can leave one.
//
// A target that is a symbolic link is followed: the file it points to is replaced in its own
// folder and the link stays a link, as dotfile managers expect of the files they link. A link in
// a folder that everyone may write to and that keeps others' files (the sticky bit, as /tmp) is
// followed only when it belongs to this user or to the folder's owner, whatever the system's own
// setting: otherwise another user could plant a link there that makes us overwrite our own files.
//
// On Windows the new file is flushed with FlushFileBuffers and moved over the target with
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), which has the move on disk
// when it returns. Links are not followed there, and there are no permission bits: the new file
// takes the access its folder gives, and a target counts as read-only by its read-only
// attribute.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace glyphora {

// Lets tests break a replacement where a full disk or a crash would: `write` stands in for
// write(2) on the new file (bytes written, or -1 with errno set; on Windows fd is a C library
// descriptor in binary mode, for _write); `beforeRename` runs once the new content is flushed
// beside the target and before it is renamed over it; `step` runs before each step of a
// ReplaceGroup that changes the disk (each new file's creation, the flush, each rename, each
// folder's flush), where a test may end the process as a crash would.
struct ReplaceSeam {
    std::function<std::ptrdiff_t(int fd, const void* data, std::size_t size)> write;
    std::function<void()> beforeRename;
    // Initialised here, so that a seam listing only the members before it stays complete.
    std::function<void()> step = {};
};

struct ReplaceOptions {
    // Permission bits of the new file. By default those of the file it replaces, or for a new
    // file 0666 less the process's umask. Not used on Windows.
    std::optional<unsigned> mode;
    // Refuse to replace an existing file that has no write permission bit or that the process
    // may not write, even when the process could rename over it (the superuser can).
    bool refuseReadOnly = false;
    // Write to fixedTempPath(target) instead of a fresh unique name. For callers that hold a
    // lock of their own around the replacement: a temporary file left by a crash is then
    // replaced by the next writer rather than left to pile up.
    bool fixedTempName = false;
};

enum class ReplaceResult {
    Replaced,
    // Nothing was changed: the target is not a regular file, is read-only and refused, its
    // folder is missing or cannot be written, or it is a loop of links.
    CannotCreate,
    // Nothing was changed: writing or flushing the new content stopped short (a full disk).
    WriteFailed,
    // Nothing was changed: the path is a link in a shared folder that another user made.
    UntrustedLink,
    // The file was replaced, but its folder could not be flushed: a power cut may still undo
    // the replacement.
    NotDurable,
};

// On a result other than Replaced, errno holds the system's reason for the step that failed
// (on Windows too, turned from the system's own code): EISDIR for a target that is a folder,
// EACCES for a read-only one refused, ELOOP for a loop of links, 0 for a write that stopped
// short without one.
ReplaceResult replaceFile(const std::filesystem::path& target, std::string_view content,
                          const ReplaceOptions& options = {}, const ReplaceSeam& seam = {});

// The file that a replacement of path replaces: path itself, or, while path is a symbolic
// link, the file the link names (a relative link read from the link's own folder). The file
// need not exist.
struct LinkTarget {
    enum class Status { Followed, Loop, Untrusted };
    Status status = Status::Followed;
    // The file reached; meaningful when followed.
    std::filesystem::path file;
};
LinkTarget resolveLinks(const std::filesystem::path& path);

// Writes an output the user named: a stream or device (standard output or error under any of
// their names, a pipe, a terminal) is written in place, at its open position, since replacing
// it would put a file where the stream was or destroy the file behind it; anything else is
// replaced as replaceFile does.
ReplaceResult writeOutputFile(const std::filesystem::path& path, std::string_view content,
                              const ReplaceOptions& options = {}, const ReplaceSeam& seam = {});

// Many files replaced as replaceFile replaces one (or, for a stream or device, written in place
// as writeOutputFile does), but flushed together: each new file is written beside its target as
// it is added; commit flushes them all at once, renames each over its target, and flushes each
// of their folders once. A disk then waits for the group rather than for each file. Each target
// ends either as it was or whole with its new content, however the process ends; an ending
// signal removes the group's temporary files (posix/ending_signals.h), while a crash or SIGKILL
// leaves them as hidden ".<name>.xxxxxx" files beside their targets. Dropped without a commit,
// the group removes its files and changes no target.
//
// On Linux the flush is one syncfs(2) for each file system of the group, which has the whole
// file system's pending writes on disk, then a check of each file's own write errors.
struct PreparedReplacement;

class ReplaceGroup {
public:
    // The most files and bytes a group holds before full() asks for a commit: few enough that
    // memory and the disk's cache stay bounded, enough that a flush is shared widely.
    static constexpr std::size_t kMaxFiles = 64;
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    explicit ReplaceGroup(ReplaceOptions options = {}, ReplaceSeam seam = {});
    ~ReplaceGroup();
    ReplaceGroup(const ReplaceGroup&) = delete;
    ReplaceGroup& operator=(const ReplaceGroup&) = delete;

    // Writes content for path. Replaced when the file waits for the commit (or, for a stream,
    // is written); any other result is final for this file, which then changed nothing. Throws
    // std::logic_error when the group is already full.
    ReplaceResult add(const std::filesystem::path& path, std::string_view content);
    // Files waiting for the commit.
    std::size_t size() const;
    bool full() const;
    // A waiting file's result (as replaceFile's) and, for a failure, the errno value of its
    // reason.
    struct Outcome {
        ReplaceResult result = ReplaceResult::Replaced;
        int reason = 0;
    };
    // Flushes, renames and flushes the folders of the waiting files: their outcomes, in the order
    // they were added. The group is then empty.
    std::vector<Outcome> commit();

private:
    ReplaceOptions options_;
    ReplaceSeam seam_;
    std::vector<PreparedReplacement> pending_;
    std::size_t bytes_ = 0;
};

// "<target>.tmp", the temporary file of ReplaceOptions::fixedTempName.
inline std::filesystem::path fixedTempPath(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

// Flushes the folder's entries (a rename or a new name in it) to disk. True also where the file
// system cannot flush a folder and says so: there is nothing to wait for.
bool flushFolder(const std::filesystem::path& folder);

} // namespace glyphora

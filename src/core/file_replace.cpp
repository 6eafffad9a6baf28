/*
 * Replaces files by writing the new content to a temporary file beside the target, flushing it and
 * renaming it over the target, so that a failure before the rename leaves the old file as it was.
 * One preparing step serves both the single replacement and the group; the group postpones
 * flushing and renaming to its commit, where files are flushed together and each folder once.
 * Streams and devices cannot be replaced and are written in place instead. Single operations leave
 * the reason of a failure in errno, so the clean-up on the way out has to preserve it.
 */
#include "core/file_replace.h"

#include "core/native_file.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace glyphora {

namespace fs = std::filesystem;

// The temporary file, closed and removed unless it has been renamed over the target. It and the
// prepared replacement are named outside the anonymous namespace, since ReplaceGroup keeps them.
class TempFile {
public:
    // Takes over the open descriptor and the file at path: both are disposed of by the destructor.
    TempFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    // Keeps errno: it holds the reason of the step that failed.
    ~TempFile() {
        const int failure = errno;
        close();
        if (!renamed_)
            native::remove(path_);
        errno = failure;
    }
    // The source is left with no descriptor and marked as renamed, so its destructor neither
    // closes nor removes the file that now belongs to the new object. Without this, moving a
    // prepared file into the group would delete it.
    TempFile(TempFile&& other) noexcept
        : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)),
          renamed_(std::exchange(other.renamed_, true)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    // Gives up the descriptor even when closing fails, so it is not closed twice; a second call
    // returns true. The first result matters, as a system may report a failed write only on
    // closing.
    bool close() {
        if (fd_ < 0)
            return true;
        const bool closed = native::close(fd_);
        fd_ = -1;
        return closed;
    }
    // Call only after the rename has succeeded: from then on the destructor leaves the path alone.
    void renamed() { renamed_ = true; }

private:
    fs::path path_;
    int fd_;
    bool renamed_ = false;
};

// The new content written beside its target, not yet flushed.
struct PreparedReplacement {
    fs::path target;
    // The target's parent as written, empty when the target is a bare file name. Commit compares
    // it to group files by folder.
    fs::path folder;
    TempFile temp;
};

namespace {

// Attempts at a unique temporary name before the folder counts as one that cannot be written.
constexpr int kMaxUniqueNameTries = 100;
// Windows' _write takes an unsigned int count; larger content goes in pieces everywhere.
constexpr std::size_t kMaxWriteChunk = std::size_t(1) << 30;
constexpr unsigned kNewFileMode = 0666;
// Leaves out the set-user, set-group and sticky bits at creation; setMode applies the full mode
// afterwards.
constexpr unsigned kPermissionBits = 0777;

// ".<name>.XXXXXX" beside the target: hidden on POSIX, and never taken for the target by a
// reader.
std::optional<TempFile> createUnique(const fs::path& folder, const fs::path& target,
                                     unsigned mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // The bounds are inclusive and sizeof counts the closing NUL: 36 letters and digits give a
    // size of 37, so the last index is 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kMaxUniqueNameTries; ++attempt) {
        std::string suffix = ".";
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[pick(random)];
        fs::path name = ".";
        name += target.filename();
        name += suffix;
        const fs::path path = folder / name;
        bool taken = false;
        // Creation is exclusive, so a file already there is not opened or overwritten. Only a
        // taken name is worth another try; any other failure would meet the next name too.
        const int fd = native::createExclusive(path, mode, taken);
        if (fd >= 0)
            return std::optional<TempFile>(std::in_place, path, fd);
        if (!taken)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TempFile> createFixed(const fs::path& target, unsigned mode) {
    const fs::path path = fixedTempPath(target);
    // A file left under the fixed name by an earlier run would make the exclusive creation fail,
    // so it goes first. There is one attempt, as there is no other name to try.
    native::remove(path);
    bool taken = false;
    const int fd = native::createExclusive(path, mode, taken);
    if (fd < 0)
        return std::nullopt;
    return std::optional<TempFile>(std::in_place, path, fd);
}

// On failure errno is the write's reason, or 0 when the write took nothing and gave none.
bool writeAll(int fd, std::string_view content, const ReplaceSeam& seam) {
    errno = 0;
    while (!content.empty()) {
        const std::size_t chunk = std::min(content.size(), kMaxWriteChunk);
        const std::ptrdiff_t written = seam.write ? seam.write(fd, content.data(), chunk)
                                                  : native::writeSome(fd, content.data(), chunk);
        // An interrupted write took nothing, so the same piece is offered again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take less than it was offered: of 10 bytes with 4 written, the next round
        // offers the remaining 6.
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

// replaceFile's steps up to the flush: Replaced when prepared holds the written file.
ReplaceResult prepare(const fs::path& path, std::string_view content, const ReplaceOptions& options,
                      const ReplaceSeam& seam, std::optional<PreparedReplacement>& prepared) {
    // The work is done on the file the links lead to, so the rename replaces that file and not the
    // link.
    const LinkTarget link = resolveLinks(path);
    if (link.status == LinkTarget::Status::Untrusted)
        return ReplaceResult::UntrustedLink;
    if (link.status == LinkTarget::Status::Loop) {
        errno = ELOOP;
        return ReplaceResult::CannotCreate;
    }
    const fs::path& target = link.file;

    // The new file is made with at most the bits it ends with, so that its content is never
    // open to more users than the old file's was.
    std::optional<unsigned> finalMode = options.mode;
    const native::FileState existing = native::stateOf(target);
    if (existing.exists) {
        // No system call has failed here, so errno is set by hand for the caller to find a reason.
        if (!existing.regular) {
            errno = existing.folder ? EISDIR : EINVAL;
            return ReplaceResult::CannotCreate;
        }
        // Renaming over a file needs rights to its folder, not to the file itself, so on POSIX a
        // read-only file would be replaced without this check.
        if (options.refuseReadOnly && !existing.writable) {
            errno = EACCES;
            return ReplaceResult::CannotCreate;
        }
        if (!finalMode)
            finalMode = existing.mode;
    }

    const fs::path folder = target.parent_path();
    // With no mode asked for and no old file, 0666 less the umask stands. An old file of mode 0664
    // under umask 022 is created as 0644, and setMode then restores 0664.
    const unsigned createMode = finalMode ? *finalMode & kPermissionBits : kNewFileMode;
    auto temp = options.fixedTempName
                    ? createFixed(target, createMode)
                    : createUnique(folder.empty() ? fs::path(".") : folder, target, createMode);
    if (!temp)
        return ReplaceResult::CannotCreate;
    // The umask may have taken bits away at creation that the replaced file had.
    if (finalMode && !native::setMode(temp->fd(), *finalMode))
        return ReplaceResult::CannotCreate;
    // On this and the earlier returns after creation, temp's destructor removes the partial file
    // and keeps errno.
    if (!writeAll(temp->fd(), content, seam))
        return ReplaceResult::WriteFailed;
    prepared.emplace(PreparedReplacement{target, folder, std::move(*temp)});
    return ReplaceResult::Replaced;
}

// A stream or device that an output names, written in place; nullopt for a path to replace.
std::optional<ReplaceResult> writeInPlace(const fs::path& path, std::string_view content,
                                          const ReplaceSeam& seam) {
    // This descriptor was already open and belongs to someone else, so it is written to but not
    // closed.
    if (const auto fd = native::descriptorNamed(path))
        return writeAll(*fd, content, seam) ? ReplaceResult::Replaced : ReplaceResult::WriteFailed;
    if (resolveLinks(path).status == LinkTarget::Status::Untrusted)
        return ReplaceResult::UntrustedLink;
    const native::FileState state = native::stateOf(path);
    // A new name, a regular file or a folder is left to the replacement, which refuses the folder
    // with EISDIR.
    if (!state.exists || state.regular || state.folder)
        return std::nullopt;
    const int fd = native::openExisting(path);
    if (fd < 0)
        return ReplaceResult::CannotCreate;
    const bool written = writeAll(fd, content, seam);
    // close stands first so that it runs even when the write has failed.
    return native::close(fd) && written ? ReplaceResult::Replaced : ReplaceResult::WriteFailed;
}

} // namespace

ReplaceResult replaceFile(const fs::path& path, std::string_view content,
                          const ReplaceOptions& options, const ReplaceSeam& seam) {
    std::optional<PreparedReplacement> prepared;
    if (const ReplaceResult result = prepare(path, content, options, seam, prepared);
        result != ReplaceResult::Replaced)
        return result;
    TempFile& temp = prepared->temp;
    // The content has to reach the disk before the name points to it; otherwise a crash after the
    // rename could leave an incomplete file in place of the old one. Closing comes first too, as
    // Windows does not readily rename an open file.
    if (!native::flush(temp.fd()) || !temp.close())
        return ReplaceResult::WriteFailed;
    if (seam.beforeRename)
        seam.beforeRename();
    if (!native::renameOver(temp.path(), prepared->target))
        return ReplaceResult::CannotCreate;
    temp.renamed();
    // NotDurable means that the new content is already under the target's name, but the folder
    // entry may not survive a crash.
    return flushFolder(prepared->folder) ? ReplaceResult::Replaced : ReplaceResult::NotDurable;
}

ReplaceResult writeOutputFile(const fs::path& path, std::string_view content,
                              const ReplaceOptions& options, const ReplaceSeam& seam) {
    if (const auto written = writeInPlace(path, content, seam))
        return *written;
    return replaceFile(path, content, options, seam);
}

ReplaceGroup::ReplaceGroup(ReplaceOptions options, ReplaceSeam seam)
    : options_(std::move(options)), seam_(std::move(seam)) {}

// A group destroyed without a commit drops its pending files: the temporary files are removed and
// their targets stay as they were.
ReplaceGroup::~ReplaceGroup() = default;

std::size_t ReplaceGroup::size() const {
    return pending_.size();
}

bool ReplaceGroup::full() const {
    // The bytes are counted after a file is added, so the last one may carry the total past
    // kMaxBytes. add itself refuses only on the number of files.
    return pending_.size() >= kMaxFiles || bytes_ >= kMaxBytes;
}

ReplaceResult ReplaceGroup::add(const fs::path& path, std::string_view content) {
    if (pending_.size() >= kMaxFiles)
        throw std::logic_error("a full group of file replacements takes no more files");
    // Written at once and not kept, so such an output has no entry in commit's outcomes; the value
    // returned here is its final result.
    if (const auto written = writeInPlace(path, content, seam_))
        return *written;
    if (seam_.step)
        seam_.step();
    std::optional<PreparedReplacement> prepared;
    const ReplaceResult result = prepare(path, content, options_, seam_, prepared);
    if (result == ReplaceResult::Replaced) {
        pending_.push_back(std::move(*prepared));
        bytes_ += content.size();
    }
    return result;
}

std::vector<ReplaceGroup::Outcome> ReplaceGroup::commit() {
    // Empties the group first, so it can be filled again. The files live in this local vector, and
    // those not renamed are removed when it goes out of scope.
    std::vector<PreparedReplacement> pending = std::exchange(pending_, {});
    bytes_ = 0;
    // Outcomes stand in the order in which the pending files were added. The loops below count a
    // fresh Outcome as Replaced until a step fails it.
    std::vector<Outcome> outcomes(pending.size());
    if (pending.empty())
        return outcomes;
    const auto fail = [&](std::size_t i, ReplaceResult result, int reason) {
        outcomes[i] = {result, reason};
    };

    if (seam_.step)
        seam_.step();
    std::vector<int> fds;
    for (const PreparedReplacement& file : pending)
        fds.push_back(file.temp.fd());
    // One entry for each descriptor, in the same order: 0 for success, otherwise the error number.
    // All files are flushed before the first rename.
    const std::vector<int> unflushed = native::flushAll(fds);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (unflushed[i] != 0)
            fail(i, ReplaceResult::WriteFailed, unflushed[i]);
        else if (!pending[i].temp.close())
            fail(i, ReplaceResult::WriteFailed, errno);
    }

    std::vector<fs::path> folders;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // A file that failed to flush or close is skipped, and the others still go ahead: the
        // group is not all or nothing.
        if (outcomes[i].result != ReplaceResult::Replaced)
            continue;
        if (seam_.beforeRename)
            seam_.beforeRename();
        if (seam_.step)
            seam_.step();
        if (!native::renameOver(pending[i].temp.path(), pending[i].target)) {
            fail(i, ReplaceResult::CannotCreate, errno);
            continue;
        }
        pending[i].temp.renamed();
        // Each folder is listed once, so ten files renamed into one folder cost one folder flush,
        // not ten.
        if (std::find(folders.begin(), folders.end(), pending[i].folder) == folders.end())
            folders.push_back(pending[i].folder);
    }
    for (const fs::path& folder : folders) {
        if (seam_.step)
            seam_.step();
        if (flushFolder(folder))
            continue;
        // Saved before anything else can change errno. One failed flush marks each file renamed
        // into that folder, while files that failed earlier keep their own reason.
        const int reason = errno;
        for (std::size_t i = 0; i < pending.size(); ++i)
            if (pending[i].folder == folder && outcomes[i].result == ReplaceResult::Replaced)
                fail(i, ReplaceResult::NotDurable, reason);
    }
    return outcomes;
}

} // namespace glyphora

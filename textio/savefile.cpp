#include "textio/savefile.h"

// The one place where the core meets the file system below the C library: exclusive
// creation, syncing, renaming and the kinds of files need the POSIX calls.
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40; // as the kernel follows them
constexpr std::size_t kStreamBuffer = 64 * 1024;

// Keeps errno of the failure that is being reported while cleaning up after it.
class CErrnoKeeper {
public:
    CErrnoKeeper() : error_(errno) {}
    ~CErrnoKeeper() { errno = error_; }

private:
    int error_;
};

// Writes the bytes whole, through short writes and interruptions; false with errno
// telling why.
bool WriteAll(int descriptor, const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(descriptor, data + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            errno = EIO;
        if (n <= 0 && errno != EINTR)
            return false;
    }
    return true;
}

// The output of a stream: a descriptor, or a text in memory when memory is set. The
// first write error is kept, so that the reason reported is the one that stopped the
// writing, and nothing is written after it.
struct COutput {
    int descriptor = -1;
    std::string* memory = nullptr;
    int error = 0;
};

ssize_t WriteOutput(void* cookie, const char* data, std::size_t size)
{
    COutput& out = *static_cast<COutput*>(cookie);
    if (out.error != 0)
        return 0; // 0 marks the stream's error
    if (out.memory == nullptr) {
        if (!WriteAll(out.descriptor, data, size))
            out.error = errno;
    } else {
        try {
            out.memory->append(data, size);
        } catch (const std::bad_alloc&) {
            out.error = ENOMEM;
        }
    }
    return out.error == 0 ? static_cast<ssize_t>(size) : 0;
}

// Runs write on a stream over the output and flushes it; a descriptor stays open.
bool WriteThrough(COutput& out, const std::function<bool(std::FILE*)>& write)
{
    std::FILE* stream = fopencookie(&out, "w", {nullptr, &WriteOutput, nullptr, nullptr});
    if (stream == nullptr)
        return false;
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
    bool wrote = false;
    try {
        wrote = write(stream);
    } catch (...) {
        // Out of memory while the content was made: what it wrote goes out, and the
        // caller removes a temporary.
        std::fclose(stream);
        throw;
    }
    const bool closed = std::fclose(stream) == 0;
    if (out.error != 0) {
        errno = out.error;
        return false;
    }
    if (!wrote || !closed) {
        errno = EIO;
        return false;
    }
    return true;
}

bool WriteThrough(int descriptor, const std::function<bool(std::FILE*)>& write)
{
    COutput out{descriptor};
    return WriteThrough(out, write);
}

bool Fail(int error)
{
    errno = error;
    return false;
}

// What a save writes to, symbolic links followed.
struct CTarget {
    enum Kind { Missing, Regular, InPlace, Descriptor } kind = Missing;
    fs::path path;      // the file itself
    struct stat old {}; // Regular: the file that is replaced
    int descriptor = -1;
};

// A name of this process's open descriptor N, as /dev/stdout and /dev/fd/N lead to.
bool IsDescriptorName(const fs::path& path, int& descriptor)
{
    struct stat folder, descriptors;
    const std::string name = path.filename().string();
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return false;
    const fs::path parent = path.parent_path();
    return stat(parent.empty() ? "." : parent.c_str(), &folder) == 0 &&
           stat("/proc/self/fd", &descriptors) == 0 && folder.st_dev == descriptors.st_dev &&
           folder.st_ino == descriptors.st_ino;
}

bool Locate(const std::string& name, CTarget& target)
{
    fs::path at = name;
    for (int links = 0;; ++links) {
        if (IsDescriptorName(at, target.descriptor)) {
            target.kind = CTarget::Descriptor;
            return true;
        }
        struct stat status;
        if (lstat(at.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return false;
            target.kind = CTarget::Missing;
            target.path = at;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (S_ISDIR(status.st_mode)) {
                errno = EISDIR;
                return false;
            }
            target.kind = S_ISREG(status.st_mode) ? CTarget::Regular : CTarget::InPlace;
            target.path = at;
            target.old = status;
            return true;
        }
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(at, error);
        if (error) {
            errno = error.value();
            return false;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 8;

// The name of the temporaries of a target without their random letters: ".NAME.".
std::string TemporaryPrefix(const std::string& targetName)
{
    std::string prefix = ".";
    prefix.append(targetName, 0, 200);
    return prefix += '.';
}

// A new file in the folder under a name no other file has: random, created exclusively.
// It is locked (flock) while this process has it open, so that a save of the same
// target never takes it for the leftover of a killed save. Where the file system
// allows, it is made nameless, locked and only then given its name, so that no other
// save ever sees it unlocked.
int CreateTemporary(const fs::path& folder, const std::string& targetName, fs::path& created)
{
    std::random_device device;
    std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
    const auto randomName = [&] {
        std::string name = TemporaryPrefix(targetName);
        for (std::size_t i = 0; i < kRandomLetters; ++i)
            name += kLetters[letter(device)];
        return folder / name;
    };
    const int nameless = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (nameless >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(nameless);
        if (flock(nameless, LOCK_EX) == 0)
            for (int attempt = 0; attempt < 100; ++attempt) {
                created = randomName();
                if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, created.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    return nameless;
                if (errno != EEXIST)
                    break;
            }
        close(nameless); // no /proc, say: the named way below
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = randomName();
        const int descriptor = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            (void)!flock(descriptor, LOCK_EX);
            return descriptor;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Whether the name is one that CreateTemporary gives for the target.
bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kRandomLetters || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (std::string_view(kLetters).find(name[i]) == std::string_view::npos)
            return false;
    return true;
}

// Removes the temporaries of the target that saves of this user left when they were
// killed: regular files of this user under a temporary's name that no process holds
// locked. A save in progress holds its temporary locked and keeps it. What cannot be
// looked at or removed stays.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& targetName)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), &closedir);
    if (entries == nullptr)
        return;
    const std::string prefix = TemporaryPrefix(targetName);
    const CErrnoKeeper keep;
    while (const dirent* entry = readdir(entries.get())) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        const int at = dirfd(entries.get());
        const int descriptor = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat open, named;
        if (fstat(descriptor, &open) == 0 && S_ISREG(open.st_mode) && open.st_uid == geteuid() &&
            flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev &&
            named.st_ino == open.st_ino)
            unlinkat(at, entry->d_name, 0);
        close(descriptor);
    }
}

// Closes the descriptor; false when it was not written whole (errno kept from the
// failure) or when the close fails (a delayed write error).
bool Close(int descriptor, bool written)
{
    if (!written) {
        const CErrnoKeeper keep;
        close(descriptor);
        return false;
    }
    return close(descriptor) == 0;
}

bool SyncFolder(const fs::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Some file systems cannot sync a folder; the rename is all they offer.
    return Close(descriptor, fsync(descriptor) == 0 || errno == EINVAL);
}

// Takes the lock that saves in place hold on the file, waiting for the save that holds it.
bool Lock(int descriptor)
{
    while (flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Writes a regular file where it stands, for a folder in which no new file can be made.
// The whole content is made in memory first; then, locked against the saves of others
// (which lock it alike), the file is cut to nothing, written in one go and synced. So
// saves of one file follow each other, each whole, and a crash can leave only a start
// of the new content in it, never the new over the old: with no room for a file beside
// it, nothing can keep the old content until the new one is complete.
bool WriteRegularInPlace(const fs::path& path, const std::function<bool(std::FILE*)>& write)
{
    std::string content;
    COutput memory{-1, &content};
    if (!WriteThrough(memory, write))
        return false;
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool saved = Lock(descriptor) && ftruncate(descriptor, 0) == 0 &&
                       WriteAll(descriptor, content.data(), content.size()) && fsync(descriptor) == 0;
    return Close(descriptor, saved); // the lock goes with the descriptor
}

// Writes a new file beside the target and renames it over the target. The temporary
// stays open, and so locked, until it has taken the target's place. Saves of one target
// at the same time need no lock of the target here: each writes a temporary of its
// own, and each rename puts one whole file in the target's place at once.
bool Replace(const CTarget& target, const std::function<bool(std::FILE*)>& write)
{
    const std::string name = target.path.filename().string();
    if (name.empty())
        return Fail(target.path.empty() ? ENOENT : EISDIR); // "" names nothing, "new/" a folder
    // A file that the user may not write is not replaced, as a shell's redirection would not.
    if (target.kind == CTarget::Regular && faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder, name);
    fs::path temporary;
    const int descriptor = CreateTemporary(folder, name, temporary);
    if (descriptor < 0) {
        // A writable file in a folder that the user may not write is written where it stands.
        if (target.kind == CTarget::Regular && (errno == EACCES || errno == EPERM))
            return WriteRegularInPlace(target.path, write);
        return false;
    }
    bool saved = true;
    if (target.kind == CTarget::Regular) {
        // The owner first: changing it may clear the set-id bits that the mode restores.
        if (fchown(descriptor, target.old.st_uid, target.old.st_gid) != 0)
            (void)!fchown(descriptor, static_cast<uid_t>(-1), target.old.st_gid);
        saved = fchmod(descriptor, target.old.st_mode & 07777) == 0;
    }
    try {
        saved = saved && WriteThrough(descriptor, write) && fsync(descriptor) == 0;
    } catch (...) {
        unlink(temporary.c_str());
        close(descriptor);
        throw;
    }
    saved = saved && rename(temporary.c_str(), target.path.c_str()) == 0;
    if (!saved) {
        const CErrnoKeeper keep;
        unlink(temporary.c_str());
        close(descriptor);
        return false;
    }
    // Synced: a close cannot report a write error any more.
    close(descriptor);
    return SyncFolder(folder);
}

bool WriteInPlace(int descriptor, const std::function<bool(std::FILE*)>& write)
{
    if (descriptor < 0)
        return false;
    bool written = false;
    try {
        written = WriteThrough(descriptor, write);
    } catch (...) {
        close(descriptor);
        throw;
    }
    return Close(descriptor, written);
}

// Opens a FIFO for writing without waiting for a reader: with none, it fails with
// ENXIO at once. Once open, writes wait for the reader as usual.
int OpenFifo(const fs::path& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 && fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        const CErrnoKeeper keep;
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// SaveFile, false with errno telling why.
bool Save(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    CTarget target;
    if (!Locate(path, target))
        return false;
    switch (target.kind) {
    case CTarget::Missing:
    case CTarget::Regular:
        return Replace(target, write);
    case CTarget::InPlace:
        return WriteInPlace(S_ISFIFO(target.old.st_mode)
                                ? OpenFifo(target.path)
                                : open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC),
                            write);
    case CTarget::Descriptor:
        return WriteInPlace(fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0), write);
    }
    return Fail(EINVAL);
}

} // namespace

COutcome<void> SaveFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    errno = 0;
    if (Save(path, write))
        return {};
    return CFailure{errno, path};
}

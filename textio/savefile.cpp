#include "textio/savefile.h"

// The one place where the core meets the file system below the C library: exclusive
// creation, syncing, renaming and the kinds of files need the POSIX calls.
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <random>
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

// The output of a stream over a descriptor. The first write error is kept, so that
// the reason reported is the one that stopped the writing, and nothing is written
// after it.
struct COutput {
    int descriptor;
    int error = 0;
};

ssize_t WriteOutput(void* cookie, const char* data, std::size_t size)
{
    COutput& out = *static_cast<COutput*>(cookie);
    std::size_t done = 0;
    while (out.error == 0 && done < size) {
        const ssize_t n = ::write(out.descriptor, data + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            out.error = EIO;
        else if (errno != EINTR)
            out.error = errno;
    }
    return out.error == 0 ? static_cast<ssize_t>(size) : 0; // 0 marks the stream's error
}

// Runs write on a stream over the descriptor and flushes it; the descriptor stays open.
bool WriteThrough(int descriptor, const std::function<bool(std::FILE*)>& write)
{
    COutput out{descriptor};
    std::FILE* stream = fopencookie(&out, "w", {nullptr, &WriteOutput, nullptr, nullptr});
    if (stream == nullptr)
        return false;
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
    const bool wrote = write(stream);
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

// A new file in the folder under a name no other file has: random, created exclusively.
int CreateTemporary(const fs::path& folder, const std::string& targetName, fs::path& created)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(1, '.');
        name.append(targetName, 0, 200);
        name += '.';
        for (int i = 0; i < 8; ++i)
            name += kLetters[letter(device)];
        created = folder / name;
        const int descriptor = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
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

// Writes a new file beside the target and renames it over the target.
bool Replace(const CTarget& target, const std::function<bool(std::FILE*)>& write)
{
    const std::string name = target.path.filename().string();
    if (name.empty())
        return Fail(target.path.empty() ? ENOENT : EISDIR); // "" names nothing, "new/" a folder
    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
    fs::path temporary;
    const int descriptor = CreateTemporary(folder, name, temporary);
    if (descriptor < 0)
        return false;
    bool saved = true;
    if (target.kind == CTarget::Regular) {
        // The owner first: changing it may clear the set-id bits that the mode restores.
        if (fchown(descriptor, target.old.st_uid, target.old.st_gid) != 0)
            (void)!fchown(descriptor, static_cast<uid_t>(-1), target.old.st_gid);
        saved = fchmod(descriptor, target.old.st_mode & 07777) == 0;
    }
    saved = saved && WriteThrough(descriptor, write) && fsync(descriptor) == 0;
    saved = Close(descriptor, saved) && rename(temporary.c_str(), target.path.c_str()) == 0;
    if (!saved) {
        const CErrnoKeeper keep;
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder);
}

bool WriteInPlace(int descriptor, const std::function<bool(std::FILE*)>& write)
{
    if (descriptor < 0)
        return false;
    const bool written = WriteThrough(descriptor, write);
    return Close(descriptor, written);
}

} // namespace

bool SaveFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    CTarget target;
    if (!Locate(path, target))
        return false;
    switch (target.kind) {
    case CTarget::Missing:
    case CTarget::Regular:
        return Replace(target, write);
    case CTarget::InPlace:
        return WriteInPlace(open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC), write);
    case CTarget::Descriptor:
        return WriteInPlace(fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0), write);
    }
    return Fail(EINVAL);
}

#include "textio/savefile.h"

#include <cerrno>
#include <filesystem>

namespace {

// A name for the new file next to the target that no other file has; the new file is
// created by the call, so two saves never share it.
std::FILE* CreateSibling(const std::filesystem::path& target, std::filesystem::path& created)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        created = target;
        created.replace_filename("." + target.filename().native());
        created += ".saving" + std::to_string(attempt);
        if (std::FILE* file = std::fopen(created.c_str(), "wx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool SaveFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = path;
    // Saving through a symbolic link updates the file it points to, and keeps the link.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = fs::weakly_canonical(target, error);
        if (error)
            return false;
    }
    if (target.filename().empty())
        return false;

    fs::path temporary;
    std::FILE* out = CreateSibling(target, temporary);
    if (out == nullptr)
        return false;
    bool written = write(out);
    written = std::fclose(out) == 0 && written;
    if (written) {
        // A replaced file keeps its permissions.
        const fs::file_status old = fs::status(target, error);
        if (fs::is_regular_file(old))
            fs::permissions(temporary, old.permissions(), error);
        fs::rename(temporary, target, error);
        written = !error;
    }
    if (!written) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

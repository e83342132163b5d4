#pragma once

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace scratch {

constexpr std::string_view kPrefix = "skirma-fuzz-";

// The process whose folder the name is (skirma-fuzz-PID-XXXXXX); 0 for any other name.
inline pid_t FolderOwner(const std::string& name)
{
    if (name.compare(0, kPrefix.size(), kPrefix) != 0)
        return 0;
    const char* const end = name.data() + name.size();
    pid_t pid = 0;
    const auto [stop, error] = std::from_chars(name.data() + kPrefix.size(), end, pid);
    return error == std::errc() && stop != end && *stop == '-' ? pid : 0;
}

// Removes the folders of the processes that no longer run.
inline void RemoveFoldersOfEndedProcesses(const std::filesystem::path& temp)
{
    std::error_code ignored;
    for (std::filesystem::directory_iterator entry(temp, ignored), end; entry != end;
         entry.increment(ignored)) {
        const pid_t owner = FolderOwner(entry->path().filename().string());
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry->path(), ignored);
    }
}

} // namespace scratch

// A folder of its own for the files of this fuzzing process. It is removed when the
// process exits, but libFuzzer also ends a process where no destructor runs (_Exit on a
// timeout or out of memory, a crash, a signal): so the folder is named after the
// process, and each process first removes the folders of processes that have ended.
inline const std::string& ScratchFolder()
{
    static const struct CScratchFolder {
        CScratchFolder()
        {
            const std::filesystem::path temp = std::filesystem::temp_directory_path();
            scratch::RemoveFoldersOfEndedProcesses(temp);
            std::string pattern =
                (temp / (std::string(scratch::kPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            path = pattern;
        }
        ~CScratchFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    } folder;
    return folder.path;
}

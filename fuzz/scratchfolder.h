#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of its own for the files of this fuzzing process, removed when it exits.
inline const std::string& ScratchFolder()
{
    static const struct CScratchFolder {
        CScratchFolder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "skirma-fuzz-XXXXXX").string();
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

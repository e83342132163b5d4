#include "cli/mergerun.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cli/commands.h"
#include "textio/reportmerge.h"

namespace {

// The whole file, at most kMaxReportSize bytes; false when it cannot be opened or read
// (errno tells why) or when it is larger (EFBIG), which a regular file tells before it
// is read.
bool ReadWhole(const std::string& path, std::string& text)
{
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file == nullptr)
        return false;
    struct stat status;
    if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kMaxReportSize) {
        errno = EFBIG;
        return false;
    }
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (read > kMaxReportSize - text.size()) {
            errno = EFBIG;
            return false;
        }
        text.append(buffer, read);
    }
    return std::ferror(file.get()) == 0;
}

} // namespace

int RunMerge(const CMergeOption& option)
{
    std::vector<std::string> texts(option.reports.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& path = option.reports[i];
        try {
            if (!ReadWhole(path, texts[i])) {
                if (errno == EFBIG)
                    return FileError(path,
                                     ("cannot read the report: it is larger than " +
                                      std::to_string(kMaxReportSize >> 20) + " MiB, the most a report may be")
                                         .c_str(),
                                     0);
                return FileError(path, "cannot read the report", errno);
            }
        } catch (const std::bad_alloc&) {
            return FileError(path, "out of memory", ENOMEM);
        }
    }
    const CReportMerge merge = MergeReports(texts);
    if (!merge.error.empty()) {
        const std::string at = merge.report >= 0 ? option.reports[merge.report] : std::string("--merge");
        std::fprintf(stderr, "skirma-cli: %s: %s\n", at.c_str(), merge.error.c_str());
        return 1;
    }
    return WriteOutput(option.output, "cannot write the report", [&merge](std::FILE* out) {
        std::fwrite(merge.text.data(), 1, merge.text.size(), out);
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    });
}

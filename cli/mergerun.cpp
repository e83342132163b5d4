/*
 * Reads several reports whole into memory, hands them together to MergeReports and writes the text
 * it returns. ReadWhole passes a failure back as an error code with the path, and RunMerge turns
 * it into the message. Each text stands at the same index as its path in option.reports, so a
 * merge error can be traced to its report.
 */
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

// The whole file, at most kMaxReportSize bytes; the failure when it cannot be opened or
// read, or when it is larger (EFBIG), which a regular file tells before it is read.
COutcome<std::string> ReadWhole(const std::string& path)
{
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file == nullptr)
        return CFailure{errno, path};
    // Only a regular file is judged by its size here; a pipe, or a file that grows after this
    // check, is caught by the count in the loop.
    struct stat status;
    if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kMaxReportSize)
        return CFailure{EFBIG, path};
    std::string text;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // text.size() never exceeds kMaxReportSize, so this unsigned subtraction cannot wrap; a
        // report of exactly the maximum passes.
        if (read > kMaxReportSize - text.size())
            return CFailure{EFBIG, path};
        text.append(buffer, read);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    if (std::ferror(file.get()) != 0)
        return CFailure{errno, path};
    return text;
}

} // namespace

CliEnd RunMerge(const CMergeOption& option)
{
    std::vector<std::string> texts(option.reports.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& path = option.reports[i];
        try {
            COutcome<std::string> read = ReadWhole(path);
            if (!read) {
                if (read.Failure().error == EFBIG)
                    return FileError(path,
                                     ("cannot read the report: it is larger than " +
                                      std::to_string(kMaxReportSize >> 20) + " MiB, the most a report may be")
                                         .c_str(),
                                     0);
                return FileError(read.Failure(), "cannot read the report");
            }
            texts[i] = std::move(*read);
        } catch (const std::bad_alloc&) {
            return FileError(path, "out of memory", ENOMEM);
        }
    }
    const CReportMerge merge = MergeReports(texts);
    if (merge.error) {
        const std::string at = merge.report ? option.reports[*merge.report] : std::string("--merge");
        std::fprintf(stderr, "skirma-cli: %s: %s\n", at.c_str(), merge.error->c_str());
        return CliEnd::Failed;
    }
    return WriteOutput(option.output, "cannot write the report", [&merge](std::FILE* out) {
        // A short write sets the stream's error flag, which stays set until ferror reads it after
        // the flush.
        std::fwrite(merge.text.data(), 1, merge.text.size(), out);
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    });
}

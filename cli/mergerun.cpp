/*
 * Adds up several reports in three steps: read them into memory, merge the texts, write the sum.
 * Since the reading is over before the output is opened, the output may be one of the reports
 * read. A failure in any step gives status 1, and nothing is written unless the merge succeeded.
 */
#include "cli/mergerun.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "textio/reportmerge.h"

namespace {

// The whole file; false when it cannot be opened or read (errno tells why).
bool ReadWhole(const std::string& path, std::string& text)
{
    errno = 0;
    // A unique_ptr does not call its deleter on null, so fclose is not reached when the open
    // failed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file == nullptr)
        return false;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, read);
    // fread returns 0 both at the end and on an error; ferror tells them apart. After an error the
    // text may hold the part already read.
    return std::ferror(file.get()) == 0;
}

} // namespace

int RunMerge(const CMergeOption& option)
{
    std::vector<std::string> texts(option.reports.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ReadWhole(option.reports[i], texts[i]))
            return FileError(option.reports[i], "cannot read the report", errno);
    const CReportMerge merge = MergeReports(texts);
    if (!merge.error.empty()) {
        // A negative index marks an error that belongs to no single report.
        const std::string at = merge.report >= 0 ? option.reports[merge.report] : std::string("--merge");
        std::fprintf(stderr, "skirma-cli: %s: %s\n", at.c_str(), merge.error.c_str());
        return 1;
    }
    return WriteOutput(option.output, "cannot write the report", [&merge](std::FILE* out) {
        std::fwrite(merge.text.data(), 1, merge.text.size(), out);
        // The result of fwrite needs no check of its own: a failure sets the stream's error flag,
        // and the flush brings out one that buffering had put off.
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    });
}

#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "base/outcome.h"

// A folder of its own for every test program run, removed at exit.
inline const std::filesystem::path& TestDir()
{
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirma-test-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        std::filesystem::path path = made != nullptr ? made : pattern;
        static struct Remover {
            std::filesystem::path path;
            ~Remover()
            {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } remover{path};
        return path;
    }();
    return dir;
}

// The system's reason of a failed outcome; 0 when it did not fail.
template <class T> int ErrorOf(const COutcome<T>& outcome)
{
    return outcome ? 0 : outcome.Failure().error;
}

// Expects read(path) to fail on each kind of file that cannot be read to its end, with
// the system's reason and the path.
template <class Read> void ExpectUnreadableFilesFail(Read read)
{
    const struct Case {
        std::string path;
        int error;
    } cases[] = {
        {(TestDir() / "missing.txt").string(), ENOENT},
        {TestDir().string(), EISDIR}, // a folder is no file
        {"/dev/zero", EFBIG},         // a stream without end
    };
    for (const Case& c : cases) {
        const auto outcome = read(c.path);
        EXPECT_EQ(ErrorOf(outcome), c.error) << c.path;
        if (!outcome) {
            EXPECT_EQ(outcome.Failure().what, c.path);
        }
    }
}

// Writes the bytes into a file of the test folder and returns its path.
inline std::string WriteTestFile(const std::string& name, const std::string& contents)
{
    const std::filesystem::path path = TestDir() / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

inline std::string ReadTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs f with files limited to the given size, as on a disk that fills up: writes
// beyond the limit fail with EFBIG.
template <class F> auto WithFileSizeLimit(rlim_t bytes, F f)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

// The read end of a FIFO, open before anything writes to it, so that a writer finds a
// reader at once; what is written is collected on a thread of its own. A write end is
// held open as well until Received, so that the reader waits for the writer instead of
// finding the FIFO ended before it came.
class CFifoReader {
public:
    explicit CFifoReader(const std::string& path)
        : read_(open(path.c_str(), O_RDONLY | O_NONBLOCK)), hold_(open(path.c_str(), O_WRONLY | O_NONBLOCK))
    {
        fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) & ~O_NONBLOCK);
        thread_ = std::thread([this] {
            char buffer[4096];
            for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
                received_.append(buffer, static_cast<std::size_t>(n));
        });
    }
    ~CFifoReader() { Received(); }
    CFifoReader(const CFifoReader&) = delete;
    CFifoReader& operator=(const CFifoReader&) = delete;

    // Once the writer has closed it: everything written.
    const std::string& Received()
    {
        if (thread_.joinable()) {
            close(hold_);
            thread_.join();
            close(read_);
        }
        return received_;
    }

private:
    int read_;
    int hold_;
    std::thread thread_;
    std::string received_;
};

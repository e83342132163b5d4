#pragma once

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/testutil.h"

// skirma-cli (SKIRMA_CLI) run as a program, for the tests of its command line.

struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// In a child process: becomes skirma-cli with the arguments.
[[noreturn]] inline void Exec(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(SKIRMA_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(SKIRMA_CLI, argv.data());
    _exit(127);
}

// Runs skirma-cli with the arguments, standard output and standard error into files.
inline CRun Cli(const std::vector<std::string>& arguments)
{
    const std::string outPath = (TestDir() / "cli.out").string();
    const std::string errPath = (TestDir() / "cli.err").string();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        Exec(arguments);
    }
    CRun run;
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadTestFile(outPath);
    run.err = ReadTestFile(errPath);
    return run;
}

inline std::string Path(const std::string& name)
{
    return (TestDir() / name).string();
}

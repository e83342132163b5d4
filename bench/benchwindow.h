#pragma once

#include <memory>

#include "bench/summaryreporter.h"

class QApplication;

namespace bench {

// A batch of the example through the window's batch driver, with its event loop, idle
// ticks and progress box (offscreen), against the same batch through the batch runner
// alone, as skirma-cli fights it; classic and on every core. Registers them and holds
// the application they need for the life of the run.
class CWindowBenchmarks {
public:
    CWindowBenchmarks(int& argc, char** argv);
    ~CWindowBenchmarks();
    void PrintSummary(const CSummaryReporter& reporter) const;

private:
    std::unique_ptr<QApplication> application_;
};

} // namespace bench

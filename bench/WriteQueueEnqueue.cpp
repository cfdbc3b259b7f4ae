// Queuing 1000 writes (each an atomic, fsync'd file) beside writing and fsyncing the same bytes directly.
// On a shared disk compare medians with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.
#include "learning/service/FileQueue.h"
#include "learning/service/PendingWrite.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWrites = 1000;

/// A fresh folder beside the build (the same disk the app's data folder would be on), removed afterwards.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::current_path() / "bench-queue-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

std::string WriteText(int n) {
    ZestLib::Internal::PendingWrite w;
    w.Item = R"({"ID":"2b1f7a52-1c3e-4a7b-9f00-)" + std::to_string(100000000000 + n) +
             R"(","ActivityID":"8d5e2a10-7c44-4f3e-b1a9-3a2f6c0d9e17","UnitNumber":3,"StartedAt":"2026-12-26T09:00:00Z","Context":"Normal"})";
    w.Url = "https://api.example.test/uslive/started-activities";
    w.Token = "c2Vzc2lvbi10b2tlbi1mb3ItdGhlLWJlbmNobWFyaw";
    w.Method = "POST";
    return w.ToText();
}

void EnqueueAtomic(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolder folder;
        ZestLib::Internal::FileQueue queue(folder.path, ".json");
        for (int i = 0; i < kWrites; ++i) benchmark::DoNotOptimize(queue.Enqueue(WriteText(i)));
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}

void WriteAndSyncDirectly(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolder folder;
        for (int i = 0; i < kWrites; ++i) {
            const std::string text = WriteText(i);
            const std::string file = (folder.path / (std::to_string(i) + ".json")).string();
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
            ::fsync(fd);
            ::close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}

} // namespace

BENCHMARK(EnqueueAtomic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteAndSyncDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

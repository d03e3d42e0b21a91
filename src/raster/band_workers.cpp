#include "raster/band_workers.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace stormrend_oathfall_pc {

namespace {

constexpr unsigned kMostThreads = 4;

std::atomic<unsigned> wanted_threads{0};

unsigned threads_for(unsigned wanted) {
    if (wanted != 0) return std::min(wanted, kMostThreads);
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMostThreads);
}

// The helpers wait for a job; a job is published with a new generation number. Bands are
// claimed through one atomic word holding the generation (high half) and the next band (low
// half), so that a helper that wakes late cannot take a band of a later job.
class Workers {
public:
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : helpers_) t.join();
    }

    void run(std::uint32_t count, const std::function<void(std::uint32_t)>& band) {
        std::lock_guard serial(serial_);  // one job at a time
        const unsigned helpers = threads_for(wanted_threads.load(std::memory_order_relaxed)) - 1;
        start_helpers(helpers);
        if (helpers == 0 || helpers_.empty() || count < 2) {
            for (std::uint32_t i = 0; i < count; ++i) band(i);
            return;
        }
        Job job{&band, count, 0, helpers};
        {
            std::lock_guard lock(mutex_);
            job.generation = ++generation_;
            job_ = job;
            finished_.store(0, std::memory_order_relaxed);
            next_.store(std::uint64_t{job.generation} << 32, std::memory_order_release);
        }
        wake_.notify_all();
        work(job);
        // Bands that helpers took may still be running. Not std::atomic::wait: where the system
        // has no futex (Windows builds), libstdc++ 12 checks the value and then waits on a
        // condition variable whose notifier does not take the mutex, so a band finished between
        // the two is never heard of and the caller sleeps for good.
        if (finished_.load(std::memory_order_acquire) < count) {
            std::unique_lock lock(mutex_);
            all_done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) >= count; });
        }
    }

private:
    struct Job {
        const std::function<void(std::uint32_t)>* band = nullptr;
        std::uint32_t count = 0;
        std::uint32_t generation = 0;
        unsigned helpers = 0;  // helpers with a lower index take part
    };

    void start_helpers(unsigned wanted) {
        while (helpers_.size() < wanted) {
            try {
                helpers_.emplace_back([this, index = static_cast<unsigned>(helpers_.size())] { helper(index); });
            } catch (const std::system_error&) {  // no more threads to be had: fewer helpers
                return;
            }
        }
    }

    void helper(unsigned index) {
        std::uint32_t seen = 0;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
            }
            if (index < job.helpers) work(job);
        }
    }

    // Takes bands of `job` until none is left. A claim succeeds only while the job's generation
    // is current, and its caller waits for every claimed band, so the job outlives the call.
    void work(const Job& job) {
        std::uint64_t next = next_.load(std::memory_order_acquire);
        for (;;) {
            if ((next >> 32) != job.generation || static_cast<std::uint32_t>(next) >= job.count) return;
            if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel)) continue;
            (*job.band)(static_cast<std::uint32_t>(next));
            if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == job.count) {
                // Under the mutex: the caller either has not checked yet or is already waiting.
                std::lock_guard lock(mutex_);
                all_done_.notify_all();
            }
            next = next_.load(std::memory_order_acquire);
        }
    }

    std::mutex serial_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable all_done_;
    bool stop_ = false;
    std::uint32_t generation_ = 0;
    Job job_;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint32_t> finished_{0};
    std::vector<std::thread> helpers_;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

void set_band_threads(unsigned threads) { wanted_threads.store(threads, std::memory_order_relaxed); }

unsigned band_threads() { return threads_for(wanted_threads.load(std::memory_order_relaxed)); }

void run_bands(std::uint32_t count, const std::function<void(std::uint32_t)>& band) { workers().run(count, band); }

}  // namespace stormrend_oathfall_pc

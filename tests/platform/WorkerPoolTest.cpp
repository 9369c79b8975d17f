/*
 * Submits jobs to pools of three, one, two and no threads and checks through futures and thread
 * ids where each job ran and that none was lost. A pool with threads runs jobs away from the
 * caller and one without runs them inside Submit. Idle threads may end, so the thread count can
 * fall to zero and rise again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "platform/WorkerPool.h"

using namespace platform;

namespace {

TEST(WorkerPoolTest, EveryJobRunsOnceOnTheFewThreadsAndGivesItsResult) {
    WorkerPool pool(3);
    ASSERT_EQ(pool.Threads(), 3u);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 200; ++i) {
        results.push_back(pool.Submit([i, &mutex, &threads] {
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            return i * i;
        }));
    }
    // Waiting for every result also means no job still touches the set, so it can be read below
    // without the mutex.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(results[i].get(), i * i);
    EXPECT_LE(threads.size(), 3u) << "jobs reuse the pool's threads";
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
}

TEST(WorkerPoolTest, JobsStillWaitingWhenThePoolGoesAreRunFirst) {
    std::atomic<int> done = 0;
    {
        // The inner block destroys the pool before the count is checked. The counter is declared
        // outside it because jobs still write to it during that destruction.
        WorkerPool pool(1);
        for (int i = 0; i < 20; ++i) {
            pool.Submit([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
        }
    }
    EXPECT_EQ(done, 20);
}

TEST(WorkerPoolTest, WithoutThreadsAJobRunsAtOnceOnTheCaller) {
    WorkerPool pool(0);
    std::thread::id ranOn;
    auto result = pool.Submit([&ranOn] {
        ranOn = std::this_thread::get_id();
        return 7;
    });
    // This is read before get(), so the job must have finished by the time Submit returned.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(result.get(), 7);
}

// A game at rest keeps no threads; the next burst of work gets them back.
TEST(WorkerPoolTest, IdleThreadsGoAndComeBackForTheNextJobs) {
    WorkerPool pool(2, std::chrono::milliseconds(1));
    EXPECT_EQ(pool.Threads(), 2u) << "sized for the first burst at once";
    // The wait is bounded to 10000 sleeps of at least 1 ms, so threads that never end fail the
    // check below instead of hanging the test.
    for (int tries = 0; pool.Threads() > 0 && tries < 10000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(pool.Threads(), 0u) << "idle threads end";
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<std::thread::id>> results;
        for (int i = 0; i < 8; ++i) results.push_back(pool.Submit([] { return std::this_thread::get_id(); }));
        for (auto& r : results) EXPECT_NE(r.get(), std::this_thread::get_id()) << "round " << round;
        EXPECT_LE(pool.Threads(), 2u);
        // Five times the 1 ms idle limit gives the threads time to end, so the next round may have
        // to start them anew.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

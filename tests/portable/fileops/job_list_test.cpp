/*
 * Checks a keyed list that owns its records, where a key may repeat and a record is picked out by
 * key plus pointer. Jobs go in as unique_ptr through Add, which returns the raw pointer that With,
 * Contains and Take later match on; Take hands the ownership back. The first two tests pin order
 * and lifetime on one thread, the last runs the same add, use and take cycle from several threads
 * at once.
 */
#include "fileops/portable/job_list.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qm {
namespace {

struct Job {
  int name;
  // When set, the counter goes up once per destruction, so a leak and a double free both show;
  // null leaves the job uncounted.
  int* freed = nullptr;
  ~Job() {
    if (freed) ++*freed;
  }
};

std::unique_ptr<Job> MakeJob(int name, int* freed = nullptr) {
  auto job = std::make_unique<Job>();
  job->name = name;
  job->freed = freed;
  return job;
}

std::vector<std::pair<uint32_t, int>> Order(JobList<Job>& list) {
  std::vector<std::pair<uint32_t, int>> order;
  list.ForEachKey([&](uint32_t key, const Job& job) { order.emplace_back(key, job.name); });
  return order;
}

TEST(JobList, AscendingKeysEqualKeysAfterTheExistingOnes) {
  JobList<Job> list;
  list.Add(5, MakeJob(1));
  list.Add(2, MakeJob(2));
  // Neither the first nor the last job under key 5, so a lookup by key alone would give job 1
  // instead.
  Job* third = list.Add(5, MakeJob(3));
  list.Add(0, MakeJob(4));
  list.Add(5, MakeJob(5));
  const std::vector<std::pair<uint32_t, int>> expected = {{0, 4}, {2, 2}, {5, 1}, {5, 3}, {5, 5}};
  EXPECT_EQ(Order(list), expected);
  // A lookup by key finds the first one added; a worker finds its own by identity.
  ASSERT_NE(list.First(5), nullptr);
  EXPECT_EQ(list.First(5)->name, 1);
  int seen = 0;
  EXPECT_TRUE(list.With(5, third, [&](Job& j) { seen = j.name; }));
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(list.First(7), nullptr);
}

TEST(JobList, TakeRemovesOnlyThatRecordAndFreesItOnce) {
  int freed = 0;
  JobList<Job> list;
  Job* a = list.Add(1, MakeJob(1, &freed));
  Job* b = list.Add(1, MakeJob(2, &freed));
  {
    // The inner scope ends the life of the taken job, so the counter must still be 0 inside it and
    // 1 right after.
    std::unique_ptr<Job> taken = list.Take(1, a);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name, 1);
    EXPECT_EQ(freed, 0);
  }
  EXPECT_EQ(freed, 1);
  // Gone: neither found again nor freed twice; the other record of the key stays.
  EXPECT_EQ(list.Take(1, a), nullptr);
  EXPECT_FALSE(list.Contains(1, a));
  EXPECT_FALSE(list.With(1, a, [](Job&) { ADD_FAILURE() << "a removed record was used"; }));
  EXPECT_TRUE(list.Contains(1, b));
  EXPECT_EQ(list.Count(), 1u);
  // A record under another key is not found under this one.
  EXPECT_EQ(list.Take(2, b), nullptr);
  EXPECT_EQ(freed, 1);
}

TEST(JobList, WorkersAddingAndRemovingAtOnceLoseNothing) {
  JobList<Job> list;
  constexpr int kThreads = 8, kPerThread = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // The count may be stale by the time of Add, which does no harm: it only picks a key.
        // Threads can land on the same key, so With and Take have to tell the jobs apart by
        // pointer.
        const uint32_t key = static_cast<uint32_t>(list.Count());
        Job* job = list.Add(key, MakeJob(t * kPerThread + i));
        bool found = false;
        list.With(key, job, [&](Job& j) { found = j.name == t * kPerThread + i; });
        EXPECT_TRUE(found);
        std::unique_ptr<Job> taken = list.Take(key, job);
        EXPECT_NE(taken, nullptr);
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace qm

#pragma once
// The application's list of transfer jobs: owned records in ascending order of a 32-bit key, a
// record with an equal key after the ones already there. The user-interface thread adds jobs and
// looks them up; the workers look up and remove their own. One mutex guards the list: every
// operation on it is a few pointer steps and never waits for anything else while holding it, so
// neither side can block the other for longer than that.
//
// Keys may repeat (a shell job's key is the number of jobs in the list when it was added), so a
// worker finds its own record by key and identity: a key alone could hand it another job's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace qm {

template <typename Job>
class JobList {
 public:
  // Adds the record and returns it (still owned by the list).
  Job* Add(uint32_t key, std::unique_ptr<Job> job) {
    std::lock_guard<std::mutex> hold(lock_);
    Job* raw = job.get();
    jobs_.emplace(key, std::move(job));  // after the existing ones of an equal key
    return raw;
  }

  // The first record of the key (the one added first among equal keys), or null.
  Job* First(uint32_t key) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = jobs_.find(key);
    return it == jobs_.end() ? nullptr : it->second.get();
  }

  // Runs `use` on the record while the list is held, so that its worker cannot free it
  // meanwhile. False when the record is not in the list (any more).
  bool With(uint32_t key, const Job* job, const std::function<void(Job&)>& use) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = Locate(key, job);
    if (it == jobs_.end()) return false;
    use(*it->second);
    return true;
  }

  bool Contains(uint32_t key, const Job* job) {
    std::lock_guard<std::mutex> hold(lock_);
    return Locate(key, job) != jobs_.end();
  }

  // Takes the record out of the list; the caller frees it (or lets it go out of scope).
  std::unique_ptr<Job> Take(uint32_t key, const Job* job) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = Locate(key, job);
    if (it == jobs_.end()) return nullptr;
    std::unique_ptr<Job> taken = std::move(it->second);
    jobs_.erase(it);
    return taken;
  }

  size_t Count() const {
    std::lock_guard<std::mutex> hold(lock_);
    return jobs_.size();
  }

  // The keys from the smallest, equal keys in the order they were added.
  void ForEachKey(const std::function<void(uint32_t, const Job&)>& visit) {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& [key, job] : jobs_) visit(key, *job);
  }

 private:
  using Map = std::multimap<uint32_t, std::unique_ptr<Job>>;
  typename Map::iterator Locate(uint32_t key, const Job* job) {
    auto [from, to] = jobs_.equal_range(key);
    for (auto it = from; it != to; ++it)
      if (it->second.get() == job) return it;
    return jobs_.end();
  }

  mutable std::mutex lock_;
  Map jobs_;
};

}  // namespace qm

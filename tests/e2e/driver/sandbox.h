#pragma once
// A fresh program folder with its own copy of qm.exe for one end-to-end test, and the programs it
// started. Ending the sandbox kills what is still running, so a hung test never stalls the run.
#include <string>
#include <deque>
#include <vector>

#include "driver/driver.h"

namespace qmt {

class Sandbox {
 public:
  // `name` becomes the folder under `base` (empty: QM_TEST_ROOT); any earlier contents are
  // removed.
  explicit Sandbox(const std::string& name, const std::string& base = "");
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }           // Windows form, no trailing '\'
  const std::string& program_dir() const { return program_; }  // holds qm.exe
  std::string exe() const { return program_ + "\\qm.exe"; }
  // A folder (created) below the sandbox root.
  std::string MakeDir(const std::string& relative) const;
  bool WriteFile(const std::string& path, const std::string& bytes) const;
  bool ReadFile(const std::string& path, std::string* bytes) const;

  // Starts qm.exe with the argument text; the process stays owned by the sandbox.
  Process& Start(const std::string& args);
  // Keeps a screenshot of the screen under the failures folder.
  std::string KeepScreenshot(const std::string& label) const;

 private:
  std::string root_, program_;
  std::deque<Process> processes_;  // references stay valid as it grows
};

// Removes a folder with everything below it.
bool RemoveTree(const std::string& path);
bool Exists(const std::string& path);

}  // namespace qmt

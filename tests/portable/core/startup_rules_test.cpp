#include <gtest/gtest.h>

#include <string>

#include "core/portable/command_switches.h"
#include "core/portable/open_queue.h"

namespace {

using namespace qm;

TEST(Switches, ReadsTheLeadingSwitch) {
  struct Case {
    const char* line;
    StartSwitch kind;
    const char* folder;
  };
  const Case cases[] = {
      {"", StartSwitch::kNone, ""},
      {"D:\\data", StartSwitch::kNone, "D:\\data"},
      {"/h", StartSwitch::kHelp, ""},
      {"/H D:\\data", StartSwitch::kHelp, ""},
      {"/N D:\\data", StartSwitch::kNoExtras, "D:\\data"},
      {"/n \"C:\\a b\"", StartSwitch::kNoExtras, "\"C:\\a b\""},
      {"/N", StartSwitch::kNoExtras, ""},
      {"/N ", StartSwitch::kNoExtras, ""},
      {"/U", StartSwitch::kPostUpdate, ""},
      {"/u D:\\data", StartSwitch::kPostUpdate, ""},
      {"/x D:\\data", StartSwitch::kNone, "/x D:\\data"},
      {"/", StartSwitch::kNone, "/"},
      {" /h", StartSwitch::kNone, " /h"},  // the slash must come first
  };
  for (const Case& c : cases) {
    const SwitchReading r = ReadSwitches(c.line);
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_EQ(r.folder_text, c.folder) << c.line;
  }
}

// Replays a schedule of arrivals ('a' + folder) and timer ticks ('t') and returns the batches
// that opened, each joined with '|'.
std::vector<std::string> Replay(const std::vector<std::string>& events, int* timer_starts) {
  OpenQueue q;
  bool timer = false;
  std::vector<std::string> opened;
  for (const std::string& e : events) {
    if (e[0] == 'a') {
      if (q.Add(e.substr(1))) {
        EXPECT_FALSE(timer) << "timer started twice";
        timer = true;
        ++*timer_starts;
      }
    } else if (timer && q.Tick()) {
      timer = false;
      std::string joined;
      for (const auto& f : q.TakeBatch()) joined += (joined.empty() ? "" : "|") + f;
      opened.push_back(joined);
    }
  }
  return opened;
}

TEST(OpenQueue, BatchesArrivalsUntilOneQuietTick) {
  struct Case {
    std::vector<std::string> events;
    std::vector<std::string> opened;
    int timer_starts;
  };
  const Case cases[] = {
      // One folder opens on the second tick, when nothing new came in between.
      {{"aC:\\x", "t"}, {}, 1},
      {{"aC:\\x", "t", "t"}, {"C:\\x"}, 1},
      // Three within a few ticks open together, in arrival order.
      {{"a1", "t", "a2", "t", "a3", "t", "t"}, {"1|2|3"}, 1},
      {{"a1", "a2", "a3", "t", "t"}, {"1|2|3"}, 1},
      // A pause closes the batch; the next arrival starts a new one.
      {{"a1", "t", "t", "a2", "t", "t"}, {"1", "2"}, 2},
  };
  for (const Case& c : cases) {
    int starts = 0;
    EXPECT_EQ(Replay(c.events, &starts), c.opened);
    EXPECT_EQ(starts, c.timer_starts);
  }
}

}  // namespace

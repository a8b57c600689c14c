#include "framework/utils/dbg.h"

#include <thread>

#include "host/time.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;

template <class T>
struct Miner {
  static std::function<void(int)> Speak() {
    Dbg::Log("Dug {}", LogColor::RED, 3);
    Dbg::LogWarning("{braces} stay");
    return [](int) { Dbg::LogErrorAsync("x"); };
  }
  std::string operator<(int) const { return Dbg::CurrentClass(); }
};

std::string TagOfFreeFunction() { return Dbg::CurrentClass(); }

using DbgTest = HostTest;

TEST_F(DbgTest, LinesCarryFrameAndClass) {
  RunFrames(40 - Time::FrameCount());
  std::thread(Miner<std::pair<int, int>>::Speak(), 0).join();
  Log::DeliverPending();
  EXPECT_THAT(TakeLog(LogType::Info), ElementsAre());
  EXPECT_THAT(TakeLog(LogType::Warning), ElementsAre("[40] [Miner]{braces} stay"));
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre("[-1] [Miner]x"));

  Dbg::isLoggable = true;
  Miner<int>::Speak();
  EXPECT_THAT(TakeLog(LogType::Info), ElementsAre("<color=#FF0000>[40] [Miner]Dug 3</color>"));
  RestartHost();
  EXPECT_FALSE(Dbg::isLoggable);

  EXPECT_EQ(Miner<int>() < 0, "[Miner]");
  EXPECT_EQ(TagOfFreeFunction(), "[NoClass]");
}

}  // namespace

// A fresh install of the game for a program that measures it: a data folder of its own, the shipped assets
// and a virtual clock that starts where the tests' does, in a window of the default portrait size. With a
// seed, every draw is fixed, so that one seed always plays the same.
#pragma once

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "host/host.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/random.h"
#include "support/host/host_test.h"

class FreshInstall {
 public:
  explicit FreshInstall(std::optional<uint64_t> seed = std::nullopt) : isSeeded(seed.has_value()) {
    if (seed) Entropy::Fix(*seed);
    Log::SetEchoInfo(false);
    HostOptions options;
    options.dataFolder = folder.Path();
    options.virtualStart = DateTime::Utc(2025, 3, 10, 12);
    host.emplace(options);
    Screen::SetWindowSize({540, 960});
  }
  FreshInstall(const FreshInstall&) = delete;
  FreshInstall& operator=(const FreshInstall&) = delete;
  ~FreshInstall() {
    host->Quit();
    host.reset();
    if (isSeeded) Entropy::Release();
  }

 private:
  bool isSeeded;
  TemporaryFolder folder;
  std::optional<Host> host;
};

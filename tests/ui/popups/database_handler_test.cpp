/*
 * Checks that a failed save raised by the database service reaches both the error reporter and the
 * player. The handler sits between the two: it listens from OnInit to OnDestroy, passes each
 * failure on and shows a popup with the error text. The test raises the event itself, so no real
 * write has to fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/persistence/database_service.h"
#include "framework/services/crashlytics_service.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/popups/database_handler_service.h"

namespace {

class CountingReporter : public AbstractService, public IErrorReportingService {
 public:
  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override {}
  ServiceStatus GetStatus() const override { return Status; }
  void Log(const std::string&, const Keys&) override {}
  // Leaves lastKeys alone, so finding the "code" key there proves that the handler used the
  // overload taking an exception.
  void Exception(const std::string& exception, const Keys&) override { reports.push_back(exception); }
  void Exception(const std::exception& exception, const Keys& keys) override {
    reports.push_back(exception.what());
    lastKeys = keys;
  }

  std::vector<std::string> reports;
  Keys lastKeys;
};

using DatabaseHandlerTest = GameTest;

TEST_F(DatabaseHandlerTest, EveryFailedWriteIsReportedAndShownUntilTheServiceEnds) {
  Start();
  DatabaseService database;
  CountingReporter reporter;
  DatabaseHandlerService handler(database, reporter);
  handler.OnInit();
  EXPECT_EQ(handler.GetStatus(), ServiceStatus::INITIALIZED);

  const std::runtime_error full("disk I/O error");
  const OrderedMap<std::string, Value> codes = {{"code", 10}};
  database.FailedToSaveGame.Raise(full, "Error Code (4) 0xA 0x10A", codes);
  // The same failure again must give a second report and not be merged with the first.
  database.FailedToSaveGame.Raise(full, "Error Code (4) 0xA 0x10A", codes);
  EXPECT_EQ(reporter.reports, std::vector<std::string>({"disk I/O error", "disk I/O error"}));
  EXPECT_TRUE(reporter.lastKeys.contains("code"));

  Player player;
  player.Wait(1);
  EXPECT_TRUE(player.Reads("Failed to Save Game"));
  EXPECT_TRUE(player.Reads("Error Code (4) 0xA 0x10A"));
  player.Tap("Got it");

  handler.OnDestroy();
  EXPECT_EQ(handler.GetStatus(), ServiceStatus::DESTROYED);
  // After OnDestroy the handler must no longer listen, so the count stays at two.
  database.FailedToSaveGame.Raise(full, "again", codes);
  EXPECT_EQ(reporter.reports.size(), 2u);
}

}  // namespace

// The records of the backend's A/B tests, as its replies carry them and as the device keeps them.
#pragma once

#include <optional>
#include <string>

#include "base/collections.h"
#include "base/date_time.h"
#include "base/reflect.h"
#include "framework/services/backend/http_client.h"

BOOST_DEFINE_ENUM_CLASS(AbtestStatus, Created, Started, Paused, Finished, Released)
BOOST_DEFINE_ENUM_CLASS(FieldType, Boolean, Number, String, Version)
BOOST_DEFINE_ENUM_CLASS(ParticipantStatus, ConditionNotSatisfied, NotJoined, Joined, MissingData)

// A user attribute that a test's expression can use.
struct Field {
  static void Describe(Description<Field>& d);
  std::string ToString() const;

  OptionalText Id;
  OptionalText AppId;
  OptionalText Name;
  OptionalText Key;
  FieldType Type{};
  DateTime CreateTime;
  DateTime LastUpdateTime;
};

// One arm of a test.
struct Variant {
  static void Describe(Description<Variant>& d);
  std::string ToString() const;

  OptionalText Id;
  OptionalText AppId;
  OptionalText AbtestId;
  OptionalText Name;
  OptionalText Key;
  int Percentage = 0;
  int64_t ParticipantCount = 0;
  SharedMap<std::string, Value> Data;
  DateTime CreateTime;
  DateTime LastUpdateTime;
};

// One test. The client knows it, and its variants, by key.
struct Abtest {
  static void Describe(Description<Abtest>& d);
  std::string ToString() const;

  OptionalText Id;
  OptionalText AppId;
  OptionalText Name;
  OptionalText Key;
  int TestPercent = 0;
  AbtestStatus Status{};
  OptionalText Expression;
  SharedList<Field> Fields;
  SharedList<Variant> Variants;
  int64_t ParticipantCount = 0;
  SharedMap<std::string, Value> Data;
  DateTime CreateTime;
  DateTime LastUpdateTime;
  std::optional<DateTime> LastStartTime;
  std::optional<DateTime> LastPauseTime;
  std::optional<DateTime> LastEndTime;
  std::optional<DateTime> LastReleaseTime;
};

// The user's part in one test.
struct ParticipantAbtest {
  static void Describe(Description<ParticipantAbtest>& d);
  std::string ToString() const;
  OptionalText VariantKey() const { return Variant ? Variant->Key : std::nullopt; }

  OptionalText Id;
  OptionalText AppId;
  std::optional<::Abtest> Abtest;
  std::optional<::Variant> Variant;
  OptionalText UserId;
  DateTime RegisterTime;
  bool IsRegisteredNow = false;  // The backend registered it during this very request.
  ::ParticipantStatus ParticipantStatus{};
};

struct ListAbtestsRes : BaseResponse {
  static void Describe(Description<ListAbtestsRes>& d);

  SharedList<Abtest> Abtests;
};

struct ListAbtestsByParticipantRes : BaseResponse {
  static void Describe(Description<ListAbtestsByParticipantRes>& d);

  SharedList<ParticipantAbtest> ParticipantAbtests;
};

/*
 * Binds the members of the A/B test records to the field names of the backend's JSON, and writes
 * each record out as labelled text. Every record has a Describe for the binding and a ToString
 * that goes through Listed. A participation nests a test and a variant, and the two reply types
 * add their list to what BaseResponse describes. CrmService keeps whole participations across
 * restarts, so a changed field name concerns stored data as well as replies.
 */
#include "framework/services/crm/abtests.h"

#include "base/text.h"

namespace {

using Pieces = std::initializer_list<std::pair<const char*, Value>>;

// Turns each value into text by Value::ToText and joins the pairs in the order given. With the
// separator ", " the labels "Id" and "Key" give "Id: ..., Key: ...".
std::string Listed(Pieces pieces, std::string_view separator) {
  std::vector<std::string> texts;
  for (const auto& [label, value] : pieces) texts.push_back(std::string(label) + ": " + value.ToText());
  return Text::Join(texts, separator);
}

// Writes a nested record by its own ToString. The optional is tested first, as an absent record
// has nothing to call it on.
template <class Record>
std::string TextOf(const std::optional<Record>& record) {
  return record ? record->ToString() : "";
}

}  // namespace

void Field::Describe(Description<Field>& d) {
  d.Field("id", &Field::Id);
  d.Field("app_id", &Field::AppId);
  d.Field("name", &Field::Name);
  d.Field("key", &Field::Key);
  d.Field("type", &Field::Type);
  d.Field("create_time", &Field::CreateTime);
  d.Field("last_update_time", &Field::LastUpdateTime);
}

// The optional texts go in as a Value, so an absent one needs no test here and still keeps its
// label.
std::string Field::ToString() const {
  return Listed({{"Id", Id},
                 {"AppId", AppId},
                 {"Name", Name},
                 {"Key", Key},
                 {"Type", Type},
                 {"CreateTime", CreateTime},
                 {"LastUpdateTime", LastUpdateTime}},
                ", ");
}

void Variant::Describe(Description<Variant>& d) {
  d.Field("id", &Variant::Id);
  d.Field("app_id", &Variant::AppId);
  d.Field("abtest_id", &Variant::AbtestId);
  d.Field("name", &Variant::Name);
  d.Field("key", &Variant::Key);
  d.Field("percentage", &Variant::Percentage);
  d.Field("participant_count", &Variant::ParticipantCount);
  d.Field("data", &Variant::Data);
  d.Field("create_time", &Variant::CreateTime);
  d.Field("last_update_time", &Variant::LastUpdateTime);
}

// Data is passed whole, so the length of the text grows with the map.
std::string Variant::ToString() const {
  return Listed({{"Id", Id},
                 {"AppId", AppId},
                 {"AbtestId", AbtestId},
                 {"Name", Name},
                 {"Key", Key},
                 {"Percentage", Percentage},
                 {"ParticipantCount", ParticipantCount},
                 {"Data", Data},
                 {"CreateTime", CreateTime},
                 {"LastUpdateTime", LastUpdateTime}},
                "");
}

void Abtest::Describe(Description<Abtest>& d) {
  d.Field("id", &Abtest::Id);
  d.Field("app_id", &Abtest::AppId);
  d.Field("name", &Abtest::Name);
  d.Field("key", &Abtest::Key);
  d.Field("test_percent", &Abtest::TestPercent);
  d.Field("status", &Abtest::Status);
  d.Field("expression", &Abtest::Expression);
  // Both lists hold described records, so reading a test also reads its fields and variants
  // through their own Describe.
  d.Field("fields", &Abtest::Fields);
  d.Field("variants", &Abtest::Variants);
  d.Field("participant_count", &Abtest::ParticipantCount);
  d.Field("data", &Abtest::Data);
  d.Field("create_time", &Abtest::CreateTime);
  d.Field("last_update_time", &Abtest::LastUpdateTime);
  // These four times are optional, unlike the two above, so a test can come without them.
  d.Field("last_start_time", &Abtest::LastStartTime);
  d.Field("last_pause_time", &Abtest::LastPauseTime);
  d.Field("last_end_time", &Abtest::LastEndTime);
  d.Field("last_release_time", &Abtest::LastReleaseTime);
}

std::string Abtest::ToString() const {
  return Listed({{"Id", Id},
                 {"AppId", AppId},
                 {"Name", Name},
                 {"Key", Key},
                 {"TestPercent", TestPercent},
                 {"Status", Status},
                 {"Expression", Expression},
                 {"Fields", Fields},
                 {"Variants", Variants},
                 {"ParticipantCount", ParticipantCount},
                 {"Data", Data},
                 {"CreateTime", CreateTime},
                 {"LastUpdateTime", LastUpdateTime},
                 {"LastStartTime", LastStartTime},
                 {"LastPauseTime", LastPauseTime},
                 {"LastEndTime", LastEndTime},
                 {"LastReleaseTime", LastReleaseTime}},
                "");
}

// CrmService::Register acts on three of these fields: "is_registered_now" and "abtest" decide
// whether a participation counts as new, and "participant_status" whether it is joined, held out
// or passed over.
void ParticipantAbtest::Describe(Description<ParticipantAbtest>& d) {
  d.Field("id", &ParticipantAbtest::Id);
  d.Field("app_id", &ParticipantAbtest::AppId);
  d.Field("abtest", &ParticipantAbtest::Abtest);
  d.Field("variant", &ParticipantAbtest::Variant);
  d.Field("user_id", &ParticipantAbtest::UserId);
  d.Field("register_time", &ParticipantAbtest::RegisterTime);
  d.Field("is_registered_now", &ParticipantAbtest::IsRegisteredNow);
  d.Field("participant_status", &ParticipantAbtest::ParticipantStatus);
}

// Inside this struct the names Abtest and Variant mean the members, which hide the types of the
// same name. TextOf deduces the record type from the optional, so the types need not be spelled
// out.
std::string ParticipantAbtest::ToString() const {
  return Listed({{"Id", Id},
                 {"AppId", AppId},
                 {"Abtest", TextOf(Abtest)},
                 {"Variant", TextOf(Variant)},
                 {"UserId", UserId},
                 {"RegisterTime", RegisterTime},
                 {"IsRegisteredNow", IsRegisteredNow},
                 {"ParticipantStatus", ParticipantStatus}},
                ", ");
}

void ListAbtestsRes::Describe(Description<ListAbtestsRes>& d) {
  // Brings in the fields common to all replies, among them the msg that CrmService logs.
  d.Base<BaseResponse>();
  d.Field("abtests", &ListAbtestsRes::Abtests);
}

// The list is a shared pointer and may be null. CrmService refuses such a reply before it goes
// through the participations.
void ListAbtestsByParticipantRes::Describe(Description<ListAbtestsByParticipantRes>& d) {
  d.Base<BaseResponse>();
  d.Field("participant_abtests", &ListAbtestsByParticipantRes::ParticipantAbtests);
}

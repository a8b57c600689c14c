/*
 * Builds authorized requests for the notes service and hands each answer to a callback. The public
 * calls put together a URL and a request at once, then pass both request and callback to Send,
 * which waits for the answer frame by frame. A callback is wrapped first: Raw passes the text on,
 * while Typed fills a record by way of the Describe functions. Failures are logged in Send, and
 * the callback still runs after one.
 */
#include "framework/utils/notion.h"

#include <fmt/format.h>

#include "base/process_state.h"
#include "host/log.h"

namespace {

// Gives a reference, so what RootUrl assigns to it stays for later calls.
std::string& CachedRootUrl() { return ProcessState<std::string>(); }

std::string ResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "in progress";
    case WebResult::Success: return "success";
    case WebResult::ConnectionError: return "connection error";
    case WebResult::ProtocolError: return "protocol error";
    case WebResult::DataProcessingError: return "data processing error";
  }
  // Reached for a value outside the cases above, so that the error line in Send still has some
  // text.
  return "unknown";
}

}  // namespace

void NotionSettings::Describe(Description<NotionSettings>& d) {
  d.Base<ZarnSettingsObject>();
  d.Field("apiBaseAddress", &NotionSettings::apiBaseAddress);
}

// The strings here and in the functions below are the keys of the service's JSON. Renaming a
// member is harmless, but changing its string stops the field from matching the answer.
void Notion::IDObject::Describe(Description<IDObject>& d) {
  d.Field("id", &IDObject::id);
  d.Field("created_time", &IDObject::created_time);
  d.Field("last_edited_time", &IDObject::last_edited_time);
}
void Notion::Text::TextContent::Describe(Description<TextContent>& d) {
  d.Field("content", &TextContent::content);
  d.Field("link", &TextContent::link);
}
void Notion::Text::Annotations::Describe(Description<Annotations>& d) {
  d.Field("bold", &Annotations::bold);
  d.Field("italic", &Annotations::italic);
  d.Field("strikethrough", &Annotations::strikethrough);
  d.Field("underline", &Annotations::underline);
  d.Field("code", &Annotations::code);
  d.Field("color", &Annotations::color);
}
void Notion::Text::Describe(Description<Text>& d) {
  d.Field("type", &Text::type);
  d.Field("text", &Text::text);
  d.Field("annotations", &Text::annotations);
  d.Field("plain_text", &Text::plain_text);
  d.Field("href", &Text::href);
}
void Notion::Date::Describe(Description<Date>& d) {
  d.Field("start", &Date::start);
  d.Field("end", &Date::end);
}
void Notion::OptionEntry::Describe(Description<OptionEntry>& d) {
  d.Field("id", &OptionEntry::id);
  d.Field("name", &OptionEntry::name);
  d.Field("color", &OptionEntry::color);
}
void Notion::Options::Describe(Description<Options>& d) { d.Field("options", &Options::options); }
void Notion::Person::Describe(Description<Person>& d) { d.Field("email", &Person::email); }
void Notion::Property::Describe(Description<Property>& d) {
  d.Field("type", &Property::type);
  d.Field("id", &Property::id);
}
// The fields of Property are described through Base, so the type and id of a user are read along
// with the three listed here. The other property records do the same.
void Notion::UserObject::Describe(Description<UserObject>& d) {
  d.Base<Property>();
  d.Field("name", &UserObject::name);
  d.Field("avatar_url", &UserObject::avatar_url);
  d.Field("person", &UserObject::person);
}
void Notion::TitleProperty::Describe(Description<TitleProperty>& d) {
  d.Base<Property>();
  d.Field("title", &TitleProperty::title);
}
void Notion::TextProperty::Describe(Description<TextProperty>& d) {
  d.Base<Property>();
  d.Field("rich_text", &TextProperty::rich_text);
}
// The key differs from that of TextProperty: a definition holds its fragments under "text", a
// value under "rich_text". The two records cannot stand in for each other.
void Notion::TextPropertyDefinition::Describe(Description<TextPropertyDefinition>& d) {
  d.Base<Property>();
  d.Field("text", &TextPropertyDefinition::text);
}
void Notion::SelectProperty::Describe(Description<SelectProperty>& d) {
  d.Base<Property>();
  d.Field("select", &SelectProperty::select);
}
// Under the same key SelectProperty expects one chosen entry, while this record expects an object
// that holds the list of possible entries.
void Notion::SelectPropertyDefinition::Describe(Description<SelectPropertyDefinition>& d) {
  d.Base<Property>();
  d.Field("select", &SelectPropertyDefinition::select);
}
void Notion::MultiSelectProperty::Describe(Description<MultiSelectProperty>& d) {
  d.Base<Property>();
  d.Field("multi_select", &MultiSelectProperty::multi_select);
}
// Here the key leads to an object with an "options" list, whereas MultiSelectProperty reads an
// array of entries directly.
void Notion::MultiSelectPropertyDefinition::Describe(Description<MultiSelectPropertyDefinition>& d) {
  d.Base<Property>();
  d.Field("multi_select", &MultiSelectPropertyDefinition::multi_select);
}
void Notion::FormulaStringProperty::FormulaString::Describe(Description<FormulaString>& d) {
  d.Field("type", &FormulaString::type);
  d.Field("string", &FormulaString::string);
}
void Notion::FormulaStringProperty::Describe(Description<FormulaStringProperty>& d) {
  d.Base<Property>();
  d.Field("formula", &FormulaStringProperty::formula);
}
void Notion::NumberProperty::Describe(Description<NumberProperty>& d) {
  d.Base<Property>();
  d.Field("number", &NumberProperty::number);
}
void Notion::CheckboxProperty::Describe(Description<CheckboxProperty>& d) {
  d.Base<Property>();
  d.Field("checkbox", &CheckboxProperty::checkbox);
}
void Notion::DateProperty::Describe(Description<DateProperty>& d) {
  d.Base<Property>();
  d.Field("date", &DateProperty::date);
}
void Notion::PeopleProperty::Describe(Description<PeopleProperty>& d) {
  d.Base<Property>();
  d.Field("people", &PeopleProperty::people);
}
void Notion::DatabaseUsers::Describe(Description<DatabaseUsers>& d) { d.Field("results", &DatabaseUsers::results); }

// Only the first fragment counts: a title split into "Road" and "map" gives "Road". A missing or
// empty title, or a first fragment without its text part, gives nullopt. A fragment with empty
// content gives its link.
std::optional<std::string> Notion::TitleProperty::Value() const {
  if (!title || title->empty() || !title->front().text) return std::nullopt;
  return title->front().text->ToString();
}

// Reads plain_text of the first fragment, so unlike the title it does not need the optional text
// part. Later fragments are left out.
std::optional<std::string> Notion::TextProperty::Value() const {
  if (!rich_text || rich_text->empty()) return std::nullopt;
  return rich_text->front().plain_text;
}

std::optional<std::string> Notion::TextPropertyDefinition::Value() const {
  if (!text || text->empty()) return std::nullopt;
  return text->front().plain_text;
}

// Nullopt means that there is no formula at all. A formula whose string was not filled gives an
// empty string instead.
std::optional<std::string> Notion::FormulaStringProperty::Value() const {
  if (!formula) return std::nullopt;
  return formula->string;
}

// The shortest digits that read back as the same float are written, so 0.1f gives 0.1 and not its
// longer double expansion.
std::string Notion::NumberProperty::ToString() const { return fmt::format("{}", number); }

// The address is put together once and then kept, so a change to the settings goes unnoticed while
// the cached text is not empty. With no settings object, the default of a temporary NotionSettings
// serves. Nothing is put between address and version, which is why the address must bring its own
// slash.
std::string Notion::RootUrl() {
  std::string& root = CachedRootUrl();
  if (root.empty()) {
    const NotionSettings* settings = NotionSettings::Instance();
    root = (settings ? settings->apiBaseAddress : NotionSettings().apiBaseAddress) + std::string(version);
  }
  return root;
}

WebRequest Notion::WebRequestWithAuth(const std::string& url, RequestType requestType,
                                      const std::optional<WebFields>& form) const {
  WebRequest request(requestType == RequestType::GET ? "GET" : "POST", url);
  // A form passed along with a GET is ignored.
  if (requestType == RequestType::POST && form) request.SetForm(*form);
  request.SetHeader("Authorization", "Bearer " + apiKey);
  request.SetHeader("Content-Type", "application/json");
  // The service chooses the shape of its answers by this header, so another value may call for
  // changes in the records above.
  request.SetHeader("Notion-Version", "2021-05-13");
  return request;
}

// The success flag is dropped here: a caller of the raw methods gets the body of a failed request
// just like that of a good one.
Notion::AnswerCallback Notion::Raw(TextCallback callback) {
  return [callback = std::move(callback)](const std::string& json, bool) { callback(json); };
}

// Typed calls this before it parses, so a body that cannot be read is in the log all the same.
void Notion::LogAnswer(const std::string& json) { Log::Info(json); }

// Request and callback are taken by value, so they live in the routine across its waits. Being
// static, it does not need the Notion object to outlast the request.
Routine Notion::Send(WebRequest request, AnswerCallback callback) {
  // The request is released with the routine, however it ends.
  request.Send();
  while (!request.IsDone()) co_await Wait::NextFrame();
  // Typed relies on this flag: unreadable JSON becomes an empty record after a failure, but throws
  // out of the callback below after a success.
  const bool succeeded = request.Result() == WebResult::Success;
  if (!succeeded)
    Log::Error(fmt::format("The notes service answered {} with status {} ({})", request.Url(), request.StatusCode(),
                           ResultName(request.Result())));
  callback(request.Text(), succeeded);
}

// This is a plain function that returns the routine of Send, so the log line and the request are
// made at the call, before the routine is started.
Routine Notion::GetJSON(std::string url, TextCallback callback) const {
  if (debug) Log::Info("GET Requesting: " + url);
  return Send(WebRequestWithAuth(url, RequestType::GET), Raw(std::move(callback)));
}

Routine Notion::PostJSON(std::string url, TextCallback callback, std::optional<WebFields> form) const {
  if (debug) Log::Info("POST Requesting: " + url);
  return Send(WebRequestWithAuth(url, RequestType::POST, form), Raw(std::move(callback)));
}

// Raw and typed calls share one private method for each endpoint, so its URL and request are built
// in one place.
Routine Notion::GetDatabaseJSON(std::string databaseId, TextCallback callback) const {
  return GetDatabaseAnswer(std::move(databaseId), Raw(std::move(callback)));
}

Routine Notion::QueryDatabaseJSON(std::string databaseId, TextCallback callback) const {
  return QueryDatabaseAnswer(std::move(databaseId), Raw(std::move(callback)));
}

Routine Notion::GetDatabaseAnswer(std::string databaseId, AnswerCallback callback) const {
  const std::string url = UrlDB() + "/" + databaseId;
  if (debug) Log::Info("GET Requesting: " + url);
  return Send(WebRequestWithAuth(url, RequestType::GET), std::move(callback));
}

// An id of "abc" gives a URL ending in "/databases/abc/query". The POST carries no form, so no
// filter or sort order is passed.
Routine Notion::QueryDatabaseAnswer(std::string databaseId, AnswerCallback callback) const {
  const std::string url = UrlDB() + "/" + databaseId + "/query";
  if (debug) Log::Info("POST Requesting: " + url);
  return Send(WebRequestWithAuth(url, RequestType::POST), std::move(callback));
}

Routine Notion::GetUsers(std::function<void(const DatabaseUsers&)> callback) const {
  const std::string url = UrlUsers() + "/";
  if (debug) Log::Info("GET Requesting: " + url);
  return Send(WebRequestWithAuth(url, RequestType::GET), Typed<DatabaseUsers>(std::move(callback)));
}

// A small client of an outside note-taking service's REST interface: a database's description, its
// pages, and the workspace's users, as raw JSON text or as typed records. Each call is a routine
// that the caller starts; it makes one request and calls back once. Tooling may build on it; the
// game does not call it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/reflect.h"
#include "framework/services/settings.h"
#include "host/routine.h"
#include "host/web/web_request.h"

// Where the service answers, so that a test or a mirror can stand in for it.
class NotionSettings : public SettingsAsset<NotionSettings> {
 public:
  static constexpr std::string_view path = "ZarnNotionSettings";
  static void Describe(Description<NotionSettings>& d);
  std::string VisibleName() const override { return "Notes service"; }

  // Ends in a slash.
  std::string apiBaseAddress = "https://api.notion.com/";
};

class Notion {
 public:
  enum class RequestType : int32_t { GET = 0, POST = 1 };

  struct IDObject {
    std::string id;
    std::string created_time;
    std::string last_edited_time;
    static void Describe(Description<IDObject>& d);
  };

  struct Text {
    struct TextContent {
      std::string content;
      std::string link;
      // The content, else the link.
      std::string ToString() const { return content.empty() ? link : content; }
      static void Describe(Description<TextContent>& d);
    };
    struct Annotations {
      bool bold = false;
      bool italic = false;
      bool strikethrough = false;
      bool underline = false;
      bool code = false;
      std::string color;
      static void Describe(Description<Annotations>& d);
    };
    std::string type;
    std::optional<TextContent> text;
    std::optional<Annotations> annotations;
    std::string plain_text;
    std::string href;
    static void Describe(Description<Text>& d);
  };

  struct Date {
    std::string start;
    std::string end;
    static void Describe(Description<Date>& d);
  };
  struct OptionEntry {
    std::string id;
    std::string name;
    std::string color;
    static void Describe(Description<OptionEntry>& d);
  };
  struct Options {
    std::vector<OptionEntry> options;
    static void Describe(Description<Options>& d);
  };
  struct Person {
    std::string email;
    static void Describe(Description<Person>& d);
  };
  struct Property {
    std::string type;
    std::string id;
    static void Describe(Description<Property>& d);
  };
  struct UserObject : Property {
    std::string name;
    std::string avatar_url;
    std::optional<Person> person;
    static void Describe(Description<UserObject>& d);
  };

  struct TitleProperty : Property {
    std::optional<std::vector<Text>> title;
    std::optional<std::string> Value() const;
    static void Describe(Description<TitleProperty>& d);
  };
  struct TextProperty : Property {
    std::optional<std::vector<Text>> rich_text;
    std::optional<std::string> Value() const;
    static void Describe(Description<TextProperty>& d);
  };
  struct TextPropertyDefinition : Property {
    std::optional<std::vector<Text>> text;
    std::optional<std::string> Value() const;
    static void Describe(Description<TextPropertyDefinition>& d);
  };
  struct SelectProperty : Property {
    std::optional<OptionEntry> select;
    const std::optional<OptionEntry>& Value() const { return select; }
    static void Describe(Description<SelectProperty>& d);
  };
  struct SelectPropertyDefinition : Property {
    std::optional<Options> select;
    static void Describe(Description<SelectPropertyDefinition>& d);
  };
  struct MultiSelectProperty : Property {
    std::vector<OptionEntry> multi_select;
    const std::vector<OptionEntry>& Value() const { return multi_select; }
    static void Describe(Description<MultiSelectProperty>& d);
  };
  struct MultiSelectPropertyDefinition : Property {
    std::optional<Options> multi_select;
    static void Describe(Description<MultiSelectPropertyDefinition>& d);
  };
  struct FormulaStringProperty : Property {
    struct FormulaString {
      std::string type;
      std::string string;
      static void Describe(Description<FormulaString>& d);
    };
    std::optional<FormulaString> formula;
    std::optional<std::string> Value() const;
    static void Describe(Description<FormulaStringProperty>& d);
  };
  struct NumberProperty : Property {
    float number = 0;
    float Value() const { return number; }
    std::string ToString() const;
    static void Describe(Description<NumberProperty>& d);
  };
  struct CheckboxProperty : Property {
    bool checkbox = false;
    bool Value() const { return checkbox; }
    std::string ToString() const { return checkbox ? "True" : "False"; }
    static void Describe(Description<CheckboxProperty>& d);
  };
  struct DateProperty : Property {
    std::optional<Date> date;
    static void Describe(Description<DateProperty>& d);
  };
  struct PeopleProperty : Property {
    std::vector<UserObject> people;
    const std::vector<UserObject>& Value() const { return people; }
    static void Describe(Description<PeopleProperty>& d);
  };

  // T is the caller's record of the database's columns, each one of the property classes above.
  template <class T>
  struct Database : IDObject {
    std::vector<Text> title;
    T properties{};
    static void Describe(Description<Database>& d) {
      d.template Base<IDObject>();
      d.Field("title", &Database::title);
      d.Field("properties", &Database::properties);
    }
  };
  template <class T>
  struct Page : IDObject {
    T properties{};
    static void Describe(Description<Page>& d) {
      d.template Base<IDObject>();
      d.Field("properties", &Page::properties);
    }
  };
  template <class T>
  struct DatabaseQueryResponse {
    std::vector<Page<T>> results;
    static void Describe(Description<DatabaseQueryResponse>& d) { d.Field("results", &DatabaseQueryResponse::results); }
  };
  struct DatabaseUsers {
    std::vector<UserObject> results;
    static void Describe(Description<DatabaseUsers>& d);
  };

  using TextCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view version = "v1";
  // The service's address and `version`, then the two collections.
  static std::string RootUrl();
  static std::string UrlDB() { return RootUrl() + "/databases"; }
  static std::string UrlUsers() { return RootUrl() + "/users"; }

  explicit Notion(std::string apiKey) : apiKey(std::move(apiKey)) {}

  WebRequest WebRequestWithAuth(const std::string& url, RequestType requestType,
                                const std::optional<WebFields>& form = std::nullopt) const;

  Routine GetJSON(std::string url, TextCallback callback) const;
  Routine PostJSON(std::string url, TextCallback callback, std::optional<WebFields> form = std::nullopt) const;
  Routine GetDatabaseJSON(std::string databaseId, TextCallback callback) const;
  Routine QueryDatabaseJSON(std::string databaseId, TextCallback callback) const;

  template <class T>
  Routine GetDatabase(std::string databaseId, std::function<void(const Database<T>&)> callback) const {
    return GetDatabaseAnswer(std::move(databaseId), Typed<Database<T>>(std::move(callback)));
  }
  template <class T>
  Routine QueryDatabase(std::string databaseId, std::function<void(const DatabaseQueryResponse<T>&)> callback) const {
    return QueryDatabaseAnswer(std::move(databaseId), Typed<DatabaseQueryResponse<T>>(std::move(callback)));
  }
  Routine GetUsers(std::function<void(const DatabaseUsers&)> callback) const;

  // Requests and raw answers go to the log; the key never does.
  const bool debug = true;

 private:
  // The answer's body, and whether the request succeeded.
  using AnswerCallback = std::function<void(const std::string&, bool)>;

  // Reads the answer into a record. A failed request still calls back, once, with what its body
  // holds of the record; a body that is not JSON then gives an empty record.
  template <class Record>
  AnswerCallback Typed(std::function<void(const Record&)> callback) const {
    const bool logged = debug;
    return [callback = std::move(callback), logged](const std::string& json, bool succeeded) {
      if (logged) LogAnswer(json);
      Record record{};
      try {
        if (!json.empty()) FillFromJson(json, record);
      } catch (const JsonError&) {
        if (succeeded) throw;
        record = Record{};
      }
      callback(record);
    };
  }
  static AnswerCallback Raw(TextCallback callback);
  static void LogAnswer(const std::string& json);
  static Routine Send(WebRequest request, AnswerCallback callback);
  Routine GetDatabaseAnswer(std::string databaseId, AnswerCallback callback) const;
  Routine QueryDatabaseAnswer(std::string databaseId, AnswerCallback callback) const;

  std::string apiKey;
};

/*
 * Turns JSON text into a tree and fills described values from it, and turns such values back into
 * JSON. ParseJson feeds the parser's events to a builder that keeps a stack of open containers;
 * ReadJson then walks the finished tree beside the type description, going by way of the context
 * for whatever is more than a plain scalar. Lists, maps, nullables and records call ReadJson again
 * for their parts, and each level puts its place in front of an error on the way out. WriteJson
 * descends the same descriptions, offering each value first to a hook held per thread.
 */
#include "base/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/math.h"
#include "base/number_format.h"
#include "base/text.h"

namespace {

using Kind = Type::Kind;

// The parser quotes the token that it stopped at, which may be a piece of a key or a token. The line
// and column lead to it as well. Whatever follows the quote could be part of it too.
std::string_view WithoutToken(std::string_view message) {
  constexpr std::string_view kTokenStart = "; last read: '";
  message.remove_prefix(message.find("] ") + 2);
  return message.substr(0, message.find(kTokenStart));
}

// Line and column, both counted from one, of the byte before the offset.
std::string PlaceOf(std::string_view text, size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  // npos + 1 is 0, the start of the first line.
  const size_t lineStart = before.rfind('\n') + 1;
  const auto line = std::ranges::count(before, '\n') + 1;
  return fmt::format("line {}, column {}", line, std::max<size_t>(before.size() - lineStart, 1));
}

// Builds the tree from the parser's events, so that repeated keys can be kept and depth is bounded.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(std::string_view text, RepeatedKeys policy) : text(text), repeatedKeys(policy) {}

  // Scalars go straight to Put, while a container stays on the stack until its end event and is
  // put into its parent only then.
  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(size_t) override { return Open(Json::object()); }
  bool start_array(size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    // The name waits in the object's own stack entry. A nested container pushes an entry with a
    // key of its own, so this one is still there when the nested one closes and needs it.
    open.back().key = std::move(name);
    return true;
  }
  // Throws instead of returning false, so a failed parse leaves sax_parse as an exception and no
  // half-built tree is handed on.
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    if (dynamic_cast<const Json::parse_error*>(&error)) throw JsonError(Text::ToValidUtf8(WithoutToken(error.what())));
    // The rest, such as a number too large for any type, quote the whole token and say nothing of the place.
    constexpr int kNumberOverflow = 406;
    const std::string_view what = error.id == kNumberOverflow ? "a number too large" : "a value that cannot be read";
    throw JsonError(fmt::format("{} at {}", what, PlaceOf(text, position)));
  }

  Json result;

 private:
  // The 129th container open at once is refused. This bounds the recursion of the functions that
  // later walk the tree as well as this stack.
  static constexpr size_t kMaxDepth = 128;

  struct Container {
    Json value;
    std::string key;
  };

  bool Open(Json container) {
    if (open.size() == kMaxDepth) throw JsonError("nested too deeply");
    open.push_back({std::move(container), {}});
    return true;
  }
  bool Close() {
    // The container must leave the stack before Put runs, since Put takes the top of the stack for
    // the parent. With the outermost one gone the stack is empty, and the value becomes the
    // result.
    Json finished = std::move(open.back().value);
    open.pop_back();
    return Put(std::move(finished));
  }
  bool Put(Json value) {
    if (open.empty()) {
      result = std::move(value);
    } else if (Container& parent = open.back(); parent.value.is_array()) {
      parent.value.push_back(std::move(value));
    } else if (repeatedKeys == RepeatedKeys::KeepAll) {
      // Appending to the object's storage skips the search for an equal key, so both entries stay,
      // in the order of the text.
      parent.value.get_ref<Json::object_t&>().emplace_back(parent.key, std::move(value));
    } else if (repeatedKeys == RepeatedKeys::Refuse && parent.value.contains(parent.key)) {
      throw JsonError(Text::ToValidUtf8(fmt::format("{} is given twice", PathOfNext())));
    } else {
      // Under KeepLast an equal key is overwritten where it first stood: {"a":1,"b":2,"a":3}
      // becomes {"a":3,"b":2}.
      parent.value[parent.key] = std::move(value);
    }
    return true;
  }

  // Where the value that comes next goes, as "orders[1].Order".
  std::string PathOfNext() const {
    std::string path;
    for (const Container& container : open) {
      if (container.value.is_array()) {
        // An element still being built is not in its list yet, so the list's size is that
        // element's index: with one finished order, the second is [1].
        path += fmt::format("[{}]", container.value.size());
      } else {
        path += (path.empty() ? "" : ".") + container.key;
      }
    }
    return path;
  }

  std::string_view text;
  RepeatedKeys repeatedKeys;
  // From the outermost container to the innermost. Keys arrive only while an object is on top.
  std::vector<Container> open;
};

[[noreturn]] void ThrowMismatch(const Json& json, std::string_view wanted) {
  constexpr size_t kShownLength = 60;
  // The message quotes the value itself, so callers that deal with secret members must replace it.
  throw JsonError(fmt::format("expected {}, found {}", wanted, Text::Truncate(DumpJson(json), kShownLength)));
}

// Puts the place in front of whatever goes wrong in the call.
template <class Read>
void ReadAt(std::string_view place, Read read) {
  // Nested calls build the path from the inside out: a failure in a member x of the second element
  // of "orders" reads "orders: [1]: x: expected ...". Any standard exception, one thrown by a
  // setter too, leaves as a JsonError.
  try {
    read();
  } catch (const std::exception& error) {
    throw JsonError(fmt::format("{}: {}", place, error.what()));
  }
}

bool IsLenientText(const Json& json, const JsonContext& context) {
  return json.is_string() && !context.RefusesOtherKinds();
}

bool ReadBool(const Json& json, const JsonContext& context) {
  if (json.is_boolean()) return json.get<bool>();
  // Any integer but 0 counts as true. A fraction such as 1.0 is not an integer here and is
  // refused.
  if (json.is_number_integer() && !context.RefusesOtherKinds()) return json != 0;
  if (IsLenientText(json, context)) {
    if (const auto value = Text::ParseBool(json.get<std::string>())) return *value;
  }
  ThrowMismatch(json, "true or false");
}

double ReadAnyNumber(const Json& json, const JsonContext& context) {
  if (json.is_number()) return json.get<double>();
  // These three names are tested before leniency, so they pass in a strict context too; other text
  // needs a lenient one.
  if (json == "NaN") return std::nan("");
  if (json == "Infinity") return HUGE_VAL;
  if (json == "-Infinity") return -HUGE_VAL;
  if (IsLenientText(json, context)) {
    if (const auto value = Text::ParseDouble(json.get<std::string>())) return *value;
  }
  ThrowMismatch(json, "a number");
}

double ReadNumber(const Json& json, const JsonContext& context) {
  const double value = ReadAnyNumber(json, context);
  // A saved record may hold a number without end, but no designer means one, and no rule of play takes it.
  if (context.isStrictKind && !std::isfinite(value)) ThrowMismatch(json, "a finite number");
  return value;
}

float ReadFloat(const Json& json, const JsonContext& context) {
  const double value = ReadNumber(json, context);
  // The shortest text of the largest float reads as a double slightly above it.
  constexpr double kLargest = std::numeric_limits<float>::max();
  // 3.4028235e38 exceeds the largest float by about one part in a hundred million. The slack lets
  // it through and the clamp below brings it back into range, while 1e39 is refused.
  constexpr double kSlack = 1.0000001;
  // NaN and the infinities exist as floats. Without this line an infinity would fail the size test
  // below.
  if (!std::isfinite(value)) return static_cast<float>(value);
  if (std::abs(value) > kLargest * kSlack) ThrowMismatch(json, "a smaller number");
  return static_cast<float>(Clamp(value, -kLargest, kLargest));
}

int64_t ReadInteger(const Json& json, const Type& type, const JsonContext& context) {
  std::optional<int64_t> value;
  if (json.is_number_unsigned()) {
    // A larger unsigned number would turn negative in the conversion. It leaves the value empty
    // instead, which ends in the mismatch below.
    if (json.get<uint64_t>() <= uint64_t{INT64_MAX}) value = json.get<int64_t>();
  } else if (json.is_number_integer()) {
    value = json.get<int64_t>();
  } else if (json.is_number_float()) {
    // Only whole numbers survive the round trip: 3.0 becomes 3 and matches, 3.5 becomes 3 and does
    // not. 1e19 stops at the integer's limit, which differs from it, and is refused as well.
    const auto whole = SaturatingCast<int64_t>(json.get<double>());
    // This holds in strict contexts too, so 3.0 is accepted for an integer there.
    if (static_cast<double>(whole) == json.get<double>()) value = whole;
  } else if (json.is_string() && type.kind == Kind::Enum) {
    value = ParseEnum(type, json.get<std::string>());
  } else if (IsLenientText(json, context)) {
    value = Text::ParseLong(json.get<std::string>());
  }
  if (!value || *value < type.minInteger || *value > type.maxInteger) ThrowMismatch(json, "a value of " + type.name);
  return *value;
}

std::string ReadText(const Json& json, const JsonContext& context) {
  if (json.is_string()) return json.get<std::string>();
  // Null reads as the empty text even in a strict context, as it stands before the test for other
  // kinds.
  if (json.is_null()) return "";
  if (json.is_structured() || context.RefusesOtherKinds()) ThrowMismatch(json, "a text");
  // A lenient context takes the JSON form of a scalar: 12 gives "12" and true gives "true".
  return DumpJson(json);
}

void ReadList(const Json& json, const Type& type, void* list, JsonContext& context) {
  if ((!json.is_array() && !json.is_null()) || !type.resize) ThrowMismatch(json, "a list");
  // The old elements go first, so that a member missing from a new element does not keep what an
  // old one held. Null has size 0 and leaves the list empty.
  type.clear(list);
  type.resize(list, json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    ReadAt(fmt::format("[{}]", i), [&] { ReadJson(json[i], type.element(), type.at(list, i), context); });
  }
}

void ReadMap(const Json& json, const Type& type, void* map, JsonContext& context) {
  if ((!json.is_object() && !json.is_null()) || !type.entry) ThrowMismatch(json, "an object");
  type.clear(map);
  for (const auto& entry : json.items()) {
    ReadAt(entry.key(), [&] {
      const std::shared_ptr<void> key = type.key().create();
      // A JSON key is text whatever the map's key type is. The key is therefore read with a fresh,
      // lenient context: a strict one would refuse "3" for an integer key.
      ReadJson(Json(entry.key()), type.key(), key.get());
      ReadJson(entry.value(), type.element(), type.entry(map, key.get()), context);
    });
  }
}

void ReadNullable(const Json& json, const Type& type, void* nullable, JsonContext& context) {
  if (json.is_null()) return type.clear(nullable);
  // Null was dealt with above, so a type that cannot make its content still reads null and fails
  // only on a real value.
  if (!type.emplace) throw JsonError(type.element().name + " cannot be read from JSON");
  ReadJson(json, type.element(), type.emplace(nullable), context);
}

// An exact field wins over a property of the same name, and a property counts only if it can be
// set. The strict refusal comes before the search that ignores case, so in a strict context
// "Speed" does not find "speed". That search takes the first match in declared order, among
// members with an address.
const Member* FindWritable(const Type& type, const std::string& name, const JsonContext& context) {
  const Member* property = type.Find(Member::Kind::Property, name);
  if (const Member* field = type.Find(Member::Kind::Field, name)) return field;
  if (property && property->set) return property;
  if (context.isStrict) throw JsonError(fmt::format("{} has no member \"{}\"", type.name, name));

  for (const Member& member : type.members) {
    if (member.address && Text::EqualsIgnoreCase(member.name, name)) return &member;
  }
  return nullptr;
}

// Names the kind without any of the content, for messages that must not quote the value.
std::string_view KindOf(const Json& json) {
  if (json.is_null()) return "null";
  if (json.is_boolean()) return "true or false";
  if (json.is_number()) return "a number";
  if (json.is_string()) return "a text";
  if (json.is_array()) return "a list";
  return "an object";
}

std::string Wanted(const Type& type) {
  switch (type.kind) {
    case Kind::Bool: return "true or false";
    case Kind::Float:
    case Kind::Double: return "a number";
    case Kind::Text: return "a text";
    case Kind::List: return "a list";
    case Kind::Record:
    case Kind::Map: return "an object";
    default: return "a value of " + type.name;
  }
}

void ReadMemberValue(const Json& json, const Member& member, void* record, JsonContext& context) {
  // Reading in place lets inner members that the JSON leaves out keep their present values.
  if (member.address) return ReadJson(json, member.type(), member.address(record), context);

  // A property has no address, so a newly created value is filled and handed to the setter. Inner
  // members that the JSON leaves out thus get the new value's defaults, not the property's present
  // ones. If reading fails, the setter is not called.
  const std::shared_ptr<void> value = member.type().create();
  ReadJson(json, member.type(), value.get(), context);
  member.set(record, value.get());
}

// Looks at the type's own members only, not at those of nested records.
bool HoldsSecret(const Type& type) {
  return std::ranges::any_of(type.members, [](const Member& member) { return member.isSecret; });
}

// Beside a secret, a list or an object in the wrong place may hold the key that was meant for it.
void ReadMember(const Json& json, const Member& member, void* record, JsonContext& context, bool isBesideSecret) {
  // A plain scalar beside a secret still gets the usual message with its value quoted.
  if (!member.isSecret && !(isBesideSecret && json.is_structured())) {
    return ReadMemberValue(json, member, record, context);
  }
  try {
    ReadMemberValue(json, member, record, context);
  } catch (const std::exception&) {
    // The reader's own message would quote the value.
    throw JsonError(fmt::format("expected {}, found {}", Wanted(member.type()), KindOf(json)));
  }
}

// JSON has no literal for the numbers that are not finite.
template <class Float>
Json NumberJson(Float value) {
  if (!std::isfinite(value)) return NumberFormat::Shortest(value);
  // Widening the float 0.1 directly would write 0.10000000149011612. Its shortest text "0.1", read
  // back as a double, is written as 0.1.
  if constexpr (std::is_same_v<Float, float>) return std::strtod(fmt::format("{}", value).c_str(), nullptr);
  return value;
}

std::string KeyText(const Type& type, void* key) {
  // A record without a text form of its own becomes a key by way of its whole JSON text.
  if (type.kind != Kind::Record || type.toText) return Value::Copy(type, key).ToText();
  return WriteJsonText(type, key);
}

void WriteMembers(const Type& type, void* record, Json& json) {
  json = Json::object();
  for (const Member& member : type.members) {
    // Members without an address, which are reached through a getter or setter, are not written.
    if (member.address) WriteJson(member.type(), member.address(record), json[member.name]);
  }
}

template <class Vector>
void ReadVector(void* value, const Json& json, JsonContext& context) {
  Vector& vector = Reflect::Self<Vector>(value);
  // Must not go through ReadJson: the type's readJson is this very function, so the call would
  // come back here without end.
  if (json.is_object()) return ReadJsonMembers(json, TypeOf<Vector>(), value, context);
  // A list may be shorter than the vector: [1, 2] sets x and y of a three-axis vector and leaves
  // z. A bare 2 sets all axes to 2.
  const bool isList = json.is_array() && json.size() >= 2 && json.size() <= static_cast<size_t>(Vector::length());
  if (!isList && (!json.is_number() || context.isStrictKind)) ThrowMismatch(json, "a vector");

  const int count = isList ? static_cast<int>(json.size()) : Vector::length();
  for (int axis = 0; axis < count; ++axis) ReadJson(isList ? json[axis] : json, vector[axis], context);
}

template <class Vector>
Type DescribeVector() {
  Type type = Reflect::Basics<Vector>(Kind::Record);
  for (int axis = 0; axis < Vector::length(); ++axis) {
    // The names run x, y, z from consecutive character codes. A fourth axis would be called "{",
    // so this holds for up to three.
    Reflect::AddField(type, std::string(1, static_cast<char>('x' + axis)), &TypeOf<typename Vector::value_type>,
                      [axis](void* vector) -> void* { return &Reflect::Self<Vector>(vector)[axis]; });
  }
  // Only reading is special; a vector is written as a record, an object with its axes as members.
  type.readJson = &ReadVector<Vector>;
  return type;
}

Type DescribeColor() {
  Type type = Reflect::Basics<Color>(Kind::Record);
  Description<Color> description(type);
  description.Field("r", &Color::r);
  description.Field("g", &Color::g);
  description.Field("b", &Color::b);
  description.Field("a", &Color::a);
  type.readJson = [](void* value, const Json& json, JsonContext& context) {
    if (json.is_object()) return ReadJsonMembers(json, TypeOf<Color>(), value, context);
    const std::optional<Color> color = json.is_string() ? Color::Parse(json.get<std::string>()) : std::nullopt;
    if (!color) ThrowMismatch(json, "a colour");
    Reflect::Self<Color>(value) = *color;
  };
  return type;
}

Type DescribeJson() {
  Type type = Reflect::Basics<Json>(Kind::Other);
  type.readJson = [](void* value, const Json& json, JsonContext&) { Reflect::Self<Json>(value) = json; };
  type.writeJson = [](const void* value, Json& json) { json = Reflect::Self<Json>(value); };
  return type;
}

Value Box(const Json& json) {
  if (json.is_null()) return {};
  if (json.is_boolean()) return json.get<bool>();
  // Must come before the general number test, which integers pass too; otherwise they would be
  // boxed as doubles.
  if (json.is_number_integer()) return json.get<int64_t>();
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) return json.get<std::string>();
  // Lists and objects have no plain type to become, so the box holds a copy of the tree.
  return {TypeOf<Json>(), std::make_shared<Json>(json)};
}

Type DescribeValue() {
  Type type = Reflect::Basics<Value>(Kind::Other);
  type.sharesContent = true;
  type.readJson = [](void* value, const Json& json, JsonContext&) { Reflect::Self<Value>(value) = Box(json); };
  // The type of the content is not written, so it may differ after reading: a boxed float 1.5
  // comes back as a double.
  type.writeJson = [](const void* value, Json& json) {
    const Value& boxed = Reflect::Self<Value>(value);
    json = nullptr;
    if (boxed.HasValue()) WriteJson(*boxed.GetType(), boxed.Data(), json);
  };
  return type;
}

}  // namespace

template <>
const Type& TypeOf<Vector2>() {
  // Built at the first call and kept from then on, so a call during the start of the program does
  // not depend on the order in which source files are initialised.
  static const Type type = DescribeVector<Vector2>();
  return type;
}

template <>
const Type& TypeOf<Vector3>() {
  static const Type type = DescribeVector<Vector3>();
  return type;
}

template <>
const Type& TypeOf<Vector2Int>() {
  static const Type type = DescribeVector<Vector2Int>();
  return type;
}

template <>
const Type& TypeOf<Color>() {
  static const Type type = DescribeColor();
  return type;
}

template <>
const Type& TypeOf<Json>() {
  static const Type type = DescribeJson();
  return type;
}

template <>
const Type& TypeOf<Value>() {
  static const Type type = DescribeValue();
  return type;
}

// Null does not get here, as ReadJsonAfresh clears the reference itself.
void JsonContext::ReadReference(const Json&, const Type& type, void*) {
  throw JsonError(type.name + " can be authored only in a template");
}

Json ParseJson(std::string_view text, RepeatedKeys repeatedKeys) {
  TreeBuilder builder(text, repeatedKeys);
  // The returned flag can be ignored, since the builder throws on an error.
  Json::sax_parse(text, &builder);
  // A member of a local object is not moved on its own; without the move the whole tree would be
  // copied.
  return std::move(builder.result);
}

std::string DumpJson(const Json& json, int indent) {
  // With the library's default handler invalid UTF-8 would throw, and ThrowMismatch would then
  // lose its message while quoting a bad value.
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

void ReadJsonMembers(const Json& json, const Type& type, void* record, JsonContext& context) {
  if (!json.is_object()) {
    // What came in its place may well be the key that one of its members was meant to hold.
    if (HoldsSecret(type)) throw JsonError(fmt::format("expected an object, found {}", KindOf(json)));
    ThrowMismatch(json, "an object");
  }
  const bool holdsSecret = HoldsSecret(type);
  for (const auto& entry : json.items()) {
    const Member* member = FindWritable(type, entry.key(), context);
    if (member) ReadAt(entry.key(), [&] { ReadMember(entry.value(), *member, record, context, holdsSecret); });
  }
  // Runs once the members are read, even if the object named none of them. It does not run when a
  // member throws.
  if (type.afterRead) type.afterRead(record);
}

void JsonContext::ReadValue(const Json& json, const Type& type, void* value) {
  // An override must also reach the value through ReadJsonAfresh, since ReadJson would lead
  // straight back to ReadValue.
  ReadJsonAfresh(json, type, value, *this);
}

void ReadJson(const Json& json, const Type& type, void* value, JsonContext& context) {
  switch (type.kind) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Long:
    case Kind::Float:
    case Kind::Double:
    case Kind::Text:
    case Kind::Reference:
      // Plain scalars and references skip the virtual ReadValue, unless their type has a reader or
      // a text form of its own. Enumerations take the default branch.
      if (!type.readJson && !type.fromText) return ReadJsonAfresh(json, type, value, context);
      [[fallthrough]];
    default: return context.ReadValue(json, type, value);
  }
}

void ReadJsonAfresh(const Json& json, const Type& type, void* value, JsonContext& context) {
  if (type.readJson) return type.readJson(value, json, context);
  // JSON of another kind goes on to the switch, so a type with a text form can still be read in
  // the usual form of its kind.
  if (type.fromText && json.is_string()) return type.fromText(value, json.get_ref<const std::string&>());

  switch (type.kind) {
    case Kind::Bool: Reflect::Self<bool>(value) = ReadBool(json, context); break;
    case Kind::Int:
    case Kind::Long:
    case Kind::Enum: type.fromInteger(value, ReadInteger(json, type, context)); break;
    case Kind::Float: Reflect::Self<float>(value) = ReadFloat(json, context); break;
    case Kind::Double: Reflect::Self<double>(value) = ReadNumber(json, context); break;
    case Kind::Text: Reflect::Self<std::string>(value) = ReadText(json, context); break;
    case Kind::Record: ReadJsonMembers(json, type, value, context); break;
    case Kind::List: ReadList(json, type, value, context); break;
    case Kind::Map: ReadMap(json, type, value, context); break;
    case Kind::Nullable: ReadNullable(json, type, value, context); break;
    case Kind::Reference: json.is_null() ? type.clear(value) : context.ReadReference(json, type, value); break;
    case Kind::Other:
      // Such a type has no JSON form to read, so only null is taken, and it resets the value to a
      // newly created one.
      if (!json.is_null() || !type.create || !type.assign) ThrowMismatch(json, "a value of " + type.name);
      type.assign(value, type.create().get());
      break;
  }
}

void ReadJson(const Json& json, const Type& type, void* value) {
  JsonContext context;
  ReadJson(json, type, value, context);
}

void ReadJsonText(std::string_view text, const Type& type, void* value, bool isStrict) {
  JsonContext context;
  context.isStrict = isStrict;
  ReadJson(ParseJson(text), type, value, context);
}

namespace {
// One for each thread, so a hook set on one does not affect what another writes.
thread_local ScopedJsonWriteHook::Hook writeHook;
}  // namespace

// Scopes nest: the inner hook replaces the outer one, which is not asked until the inner scope
// ends. They must end in reverse order and on the thread that made them, or the wrong hook is put
// back.
ScopedJsonWriteHook::ScopedJsonWriteHook(Hook hook) : previous(std::exchange(writeHook, std::move(hook))) {}

ScopedJsonWriteHook::~ScopedJsonWriteHook() { writeHook = std::move(previous); }

void WriteJson(const Type& type, const void* constValue, Json& json) {
  // Nested values come through here too, so the hook sees each part that it did not write itself.
  // A hook that passes the same value back to WriteJson is called again and must let it through
  // then.
  if (writeHook && writeHook(type, constValue, json)) return;
  if (type.writeJson) return type.writeJson(constValue, json);
  // The text form is used only if it can also be read back; a type with toText alone is written by
  // its kind.
  if (type.toText && type.fromText) {
    json = type.toText(constValue);
    return;
  }

  // The descriptions hand out addresses for reading and writing alike; nothing below writes.
  void* value = const_cast<void*>(constValue);
  // Clears whatever the slot held, and stands as the result for an empty nullable, a reference or
  // a type without a JSON form.
  json = nullptr;
  switch (type.kind) {
    case Kind::Bool: json = Reflect::Self<bool>(value); break;
    case Kind::Int:
    case Kind::Long:
    case Kind::Enum: json = type.toInteger(value); break;
    case Kind::Float: json = NumberJson(Reflect::Self<float>(value)); break;
    case Kind::Double: json = NumberJson(Reflect::Self<double>(value)); break;
    case Kind::Text: json = Reflect::Self<std::string>(value); break;
    case Kind::Record: WriteMembers(type, value, json); break;
    case Kind::List:
      json = Json::array();
      // The new element is written in place. The reference stays valid because the nested call
      // adds nothing to this list.
      for (size_t i = 0; i < type.size(value); ++i) WriteJson(type.element(), type.at(value, i), json.emplace_back());
      break;
    case Kind::Map:
      json = Json::object();
      // Two keys with the same text share one slot, and the later entry replaces the earlier.
      type.forEachEntry(
          value, [&](void* key, void* item) { WriteJson(type.element(), item, json[KeyText(type.key(), key)]); });
      break;
    case Kind::Nullable:
      if (void* content = type.content(value)) WriteJson(type.element(), content, json);
      break;
    case Kind::Reference:
    case Kind::Other: break;
  }
}

std::string WriteJsonText(const Type& type, const void* value, int indent) {
  Json json;
  WriteJson(type, value, json);
  return DumpJson(json, indent);
}

/*
 * Holds the parts of run-time type description that need no template, and reads boxed values
 * through them. TypeOf builds a description at first use and returns a reference to a static, so a
 * Value can keep a plain pointer to it. Value and Member handle void pointers and rely on that
 * description for the real type: Type::Cast adjusts a pointer on its way to a base class, and
 * Value::Expect turns a mismatch into an exception. Enumerators pass through EnumName and
 * ParseEnum as int64_t.
 */
#include "base/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "base/number_format.h"
#include "base/text.h"

namespace {

template <class T>
Type DescribeInteger(Type::Kind kind) {
  Type type = Reflect::Basics<T>(kind);
  Reflect::DescribeInteger<T, T>(type);
  return type;
}

// Names are tried before numbers, in the order described, after the white space around the text is
// cut.
std::optional<int64_t> ParseEnumerator(const Type& type, std::string_view text) {
  const size_t first = text.find_first_not_of(Text::kWhiteSpace);
  const std::string_view name =
      first == text.npos ? "" : text.substr(first, text.find_last_not_of(Text::kWhiteSpace) + 1 - first);
  for (const Type::Enumerator& enumerator : type.enumerators) {
    if (Text::EqualsIgnoreCase(enumerator.name, name)) return enumerator.value;
  }
  return Text::ParseLong(name);
}

}  // namespace

std::string TypeName(const std::type_info& info) {
  if (info == typeid(std::string)) return "string";
  // The demangler allocates its result with malloc, so free must release it. When it fails it
  // returns null, and the mangled name is used.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr),
                                                         &std::free);
  return Text::Replace(name ? name.get() : info.name(), "(anonymous namespace)::", "");
}

// Needed because bool counts as an integral type: the general Describe would give it Kind::Int.
template <>
const Type& TypeOf<bool>() {
  static const Type type = Reflect::Basics<bool>(Type::Kind::Bool);
  return type;
}

template <>
const Type& TypeOf<int>() {
  static const Type type = DescribeInteger<int>(Type::Kind::Int);
  return type;
}

template <>
const Type& TypeOf<int64_t>() {
  static const Type type = DescribeInteger<int64_t>(Type::Kind::Long);
  return type;
}

template <>
const Type& TypeOf<float>() {
  static const Type type = Reflect::Basics<float>(Type::Kind::Float);
  return type;
}

template <>
const Type& TypeOf<double>() {
  static const Type type = Reflect::Basics<double>(Type::Kind::Double);
  return type;
}

template <>
const Type& TypeOf<std::string>() {
  static const Type type = Reflect::Basics<std::string>(Type::Kind::Text);
  return type;
}

Value Member::Get(void* record) const { return address ? Value::Copy(type(), address(record)) : get(record); }

void Member::Set(void* record, const Value& value) const {
  // Setters and handlers come first. A handler without an argument has no type and gets null.
  // Otherwise Expect checks the value before the call; it converts no numbers, so an int offered
  // to a float throws.
  if (set) return set(record, type ? value.Expect(*type().info) : nullptr);
  if (!address || !type().assign) throw std::runtime_error(name + " cannot be written");
  type().assign(address(record), value.Expect(*type().info));
}

// Searches from the back so that a class's own member hides an inherited one of the same name.
// This relies on Inherit running before the class adds its own.
const Member* Type::Find(Member::Kind memberKind, std::string_view memberName) const {
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    if (member->kind == memberKind && member->name == memberName) return &*member;
  }
  return nullptr;
}

// Climbs depth first through the described bases. The pointer must go through base.cast at each
// step, since a base may lie at another address within the object.
void* Type::Cast(void* value, const std::type_info& wanted) const {
  if (*info == wanted) return value;
  for (const Base& base : bases) {
    if (void* found = base.type().Cast(base.cast(value), wanted)) return found;
  }
  return nullptr;
}

void Reflect::Inherit(Type& type, Type::Base base) {
  type.bases.push_back(base);
  const auto cast = base.cast;
  for (Member member : base.type().members) {
    member.isInherited = true;
    // The inherited accessor expects a pointer to the base, so the record is cast first. Empty
    // accessors stay empty, because Get and Set choose their route by which ones are present.
    if (member.address) member.address = [cast, inner = member.address](void* record) { return inner(cast(record)); };
    if (member.get) member.get = [cast, inner = member.get](void* record) { return inner(cast(record)); };
    if (member.set) member.set = [cast, inner = member.set](void* record, void* value) { inner(cast(record), value); };
    type.members.push_back(std::move(member));
  }
}

// Stores the getter without calling it, so a record can hold a list of its own type while its
// description is still being built.
void Reflect::AddField(Type& type, std::string_view name, TypeGetter fieldType, std::function<void*(void*)> address) {
  type.members.push_back({.name = std::string(name), .type = fieldType, .address = std::move(address)});
}

Value Value::Copy(const Type& type, void* value) {
  if (*type.info == typeid(Value)) return *static_cast<Value*>(value);
  if (type.content) {
    void* content = type.content(value);
    if (!content) return {};
    // An optional is unwrapped, so one that holds 5 gives a boxed int. A shared pointer is cloned
    // as a pointer and still shares its object.
    if (type.name.starts_with("std::optional<")) return Copy(type.element(), content);
  }
  if (!type.clone) throw std::runtime_error("A " + type.name + " cannot be copied");
  return {type, type.clone(value)};
}

void* Value::Find(const std::type_info& wanted) const {
  if (!type) return nullptr;
  if (void* found = type->Cast(data.get(), wanted)) return found;
  // The box itself has been tried; now look through a pointer at what it holds. The result points
  // into existing storage and passes no ownership.
  void* content = type->kind == Type::Kind::Nullable ? type->content(data.get()) : nullptr;
  return content ? type->element().Cast(content, wanted) : nullptr;
}

void* Value::Expect(const std::type_info& wanted) const {
  if (void* found = Find(wanted)) return found;
  throw std::runtime_error("Expected a " + TypeName(wanted) + " but got " + (type ? "a " + type->name : "nothing"));
}

std::optional<double> Value::AsNumber() const {
  switch (type ? type->kind : Type::Kind::Other) {
    case Type::Kind::Int:
    // Goes through toInteger because Kind::Int also covers smaller integers, for which Get<int>
    // would throw.
    case Type::Kind::Long: return static_cast<double>(type->toInteger(data.get()));
    case Type::Kind::Float: return Get<float>();
    case Type::Kind::Double: return Get<double>();
    default: return std::nullopt;
  }
}

std::optional<std::vector<Value>> Value::AsList() const {
  const Type* listType = type;
  void* list = data.get();
  if (type && type->kind == Type::Kind::Nullable) {
    listType = &type->element();
    list = type->content(list);
  }
  // An empty Value or a null pointer leaves list null, and testing that first keeps a null
  // listType from being read.
  if (!list || listType->kind != Type::Kind::List) return std::nullopt;

  std::vector<Value> items;
  for (size_t i = 0; i < listType->size(list); ++i) items.push_back(Copy(listType->element(), listType->at(list, i)));
  return items;
}

std::string Value::ToText() const {
  if (!type) return "";
  if (type->toText) return type->toText(data.get());
  switch (type->kind) {
    case Type::Kind::Bool: return Get<bool>() ? "True" : "False";
    case Type::Kind::Int:
    case Type::Kind::Long: return std::to_string(type->toInteger(data.get()));
    case Type::Kind::Float: return NumberFormat::Shortest(Get<float>());
    case Type::Kind::Double: return NumberFormat::Shortest(Get<double>());
    case Type::Kind::Text: return Get<std::string>();
    case Type::Kind::Enum: return EnumName(*type, type->toInteger(data.get()));
    default: return type->name;
  }
}

std::string EnumName(const Type& type, int64_t value) {
  std::vector<std::string> flags;
  int64_t named = 0;
  for (const Type::Enumerator& enumerator : type.enumerators) {
    if (enumerator.value == value) return enumerator.name;
    // A zero enumerator must be skipped, as its bits would be found in any value.
    if (type.isFlags && enumerator.value != 0 && (value & enumerator.value) == enumerator.value) {
      flags.push_back(enumerator.name);
      named |= enumerator.value;
    }
  }
  // The names must cover the whole value. With A = 1 and B = 2, 3 gives "A, B", but 5 leaves a bit
  // unnamed and gives "5".
  return !flags.empty() && named == value ? Text::Join(flags, ", ") : std::to_string(value);
}

std::optional<int64_t> ParseEnum(const Type& type, std::string_view text) {
  if (!type.isFlags) return ParseEnumerator(type, text);

  int64_t value = 0;
  // Reads back what EnumName writes: "A, B" gives 1 | 2 = 3. One unknown part fails the whole
  // text.
  for (const std::string& flag : Text::SplitWords(text, ",|")) {
    const std::optional<int64_t> bits = ParseEnumerator(type, flag);
    if (!bits) return std::nullopt;
    value |= *bits;
  }
  return value;
}

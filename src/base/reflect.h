// Builds run-time descriptions of types, and boxes values of any type.
//
// A plain record lists its fields, and an enumeration its names, with Boost.Describe:
//   BOOST_DESCRIBE_STRUCT(RewardData, (), (id, amount))
//   BOOST_DESCRIBE_ENUM(ItemRarity, Common, Uncommon, Rare)
//
// A class states what templates, binders and JSON may reach in a public static function:
//   void CoinCounter::Describe(Description<CoinCounter>& d) {
//     d.Base<ViewModelBase>();
//     d.Field("currencyId", &CoinCounter::currencyId);
//     d.Property("Amount", &CoinCounter::Amount);
//     d.Handler("OnClick", &CoinCounter::OnClick);
//   }
// A subclass that adds nothing needs no description of its own.
//
// Optional members that shape a type's JSON (see base/json.h):
//   void AfterRead();                                        runs once the fields are filled
//   std::string ToText() const; static T FromText(string_view);   the value is a JSON string
//   void ReadJson(const Json&, JsonContext&); void WriteJson(Json&) const;
#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/color.h"
#include "base/lifetime.h"
#include "base/type.h"
#include "base/vector.h"

template <class T>
const Type& TypeOf();

// Specialise to true for an enumeration whose values combine as bits.
template <class Enum>
inline constexpr bool kIsFlagsEnum = false;

// A value of any type, or nothing. Null pointers and empty optionals are nothing. Copies share the
// boxed value.
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const Type& boxedType, std::shared_ptr<void> boxed) : type(&boxedType), data(std::move(boxed)) {}
  template <class T>
  Value(std::optional<T> value) {
    if (value) *this = Value(std::move(*value));
  }
  template <class T>
  Value(T value) {
    if constexpr (std::is_pointer_v<T> || requires { value.operator->(), static_cast<bool>(value); }) {
      if (!static_cast<bool>(value)) return;
    }
    type = &TypeOf<T>();
    data = std::make_shared<T>(std::move(value));
  }

  bool HasValue() const { return type != nullptr; }
  // Null for nothing.
  const Type* GetType() const { return type; }
  void* Data() const { return data.get(); }

  // The value when it is a T, derives from T or is a shared pointer to one; otherwise null.
  template <class T>
  T* As() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  // The same, but throws in place of giving null.
  template <class T>
  T& Get() const {
    return *static_cast<T*>(Expect(typeid(T)));
  }
  void* Find(const std::type_info& wanted) const;
  void* Expect(const std::type_info& wanted) const;

  // An int, long, float or double as a double.
  std::optional<double> AsNumber() const;
  // The items of a list, or of a shared pointer to one.
  std::optional<std::vector<Value>> AsList() const;
  // Numbers in their shortest form, "True" or "False", an enumerator's name, "" for nothing.
  std::string ToText() const;

  // A boxed copy of the value at an address; nothing when that is a null pointer or empty optional.
  static Value Copy(const Type& type, void* value);

 private:
  const Type* type = nullptr;
  std::shared_ptr<void> data;
};

namespace Reflect {
void Inherit(Type& type, Type::Base base);
void AddField(Type& type, std::string_view name, TypeGetter fieldType, std::function<void*(void*)> address);
}  // namespace Reflect

template <class T>
class Description {
 public:
  explicit Description(Type& described) : type(described) {}

  // Takes over the members of a base class.
  template <class BaseClass>
  void Base() {
    Reflect::Inherit(type, {&TypeOf<BaseClass>,
                            [](void* object) -> void* { return static_cast<BaseClass*>(static_cast<T*>(object)); }});
  }

  // Stored data: what a template authors and JSON reads and writes.
  template <class Owner, class FieldType>
  void Field(std::string_view name, FieldType Owner::*field) {
    Reflect::AddField(type, name, &TypeOf<FieldType>,
                      [field](void* object) -> void* { return &(static_cast<T*>(object)->*field); });
  }
  // A field that holds a key or a token, which no error may repeat.
  template <class Owner, class FieldType>
  void SecretField(std::string_view name, FieldType Owner::*field) {
    Field(name, field);
    type.members.back().isSecret = true;
  }

  // What a binder can show. The getter is a member function, a data member or a function of the object.
  template <class Getter>
  void Property(std::string_view name, Getter getter) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
    Member& member = Add(Member::Kind::Property, name, &TypeOf<Result>);
    member.get = [getter](void* object) { return Value(std::invoke(getter, *static_cast<T*>(object))); };
  }

  // With a setter, a template can author the property and a clip can animate it.
  template <class Getter, class Setter>
  void Property(std::string_view name, Getter getter, Setter setter) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
    Property(name, getter);
    type.members.back().set = [setter](void* object, void* value) {
      std::invoke(setter, *static_cast<T*>(object), *static_cast<Result*>(value));
    };
  }

  // What a button or another authored event can call, with no argument or one.
  template <class Owner>
  void Handler(std::string_view name, void (Owner::*method)()) {
    Add(Member::Kind::Handler, name, nullptr).set = [method](void* object, void*) {
      (static_cast<T*>(object)->*method)();
    };
  }
  template <class Owner, class Argument>
  void Handler(std::string_view name, void (Owner::*method)(Argument)) {
    using Stored = std::remove_cvref_t<Argument>;
    Add(Member::Kind::Handler, name, &TypeOf<Stored>).set = [method](void* object, void* argument) {
      (static_cast<T*>(object)->*method)(*static_cast<Stored*>(argument));
    };
  }

 private:
  Member& Add(Member::Kind kind, std::string_view name, TypeGetter memberType) {
    return type.members.emplace_back(Member{.kind = kind, .name = std::string(name), .type = memberType});
  }

  Type& type;
};

namespace Reflect {

template <class T, template <class...> class Template>
inline constexpr bool kIsInstanceOf = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstanceOf<Template<Args...>, Template> = true;

template <class T>
concept MapLike = requires(T map, typename T::key_type key) {
  typename T::mapped_type;
  map[key];
};

// Containers claim to be copyable whatever they hold, so look inside.
template <class T>
constexpr bool IsCopyable() {
  if constexpr (MapLike<T>) {
    return IsCopyable<typename T::mapped_type>();
  } else if constexpr (kIsInstanceOf<T, std::vector> || kIsInstanceOf<T, std::optional>) {
    return IsCopyable<typename T::value_type>();
  } else {
    return std::copyable<T>;
  }
}

template <class Owner>
Owner* DescribedClass(void (*)(Description<Owner>&));

template <class T>
T& Self(void* value) {
  return *static_cast<T*>(value);
}
template <class T>
const T& Self(const void* value) {
  return *static_cast<const T*>(value);
}

template <class T, class Integer>
void DescribeInteger(Type& type) {
  using Limits = std::numeric_limits<Integer>;
  type.toInteger = [](const void* value) { return static_cast<int64_t>(Self<T>(value)); };
  type.fromInteger = [](void* value, int64_t integer) { Self<T>(value) = static_cast<T>(integer); };
  type.minInteger = Limits::min();
  type.maxInteger = sizeof(Integer) < sizeof(int64_t) ? static_cast<int64_t>(Limits::max()) : INT64_MAX;
}

template <class T>
void DescribeEnum(Type& type) {
  type.kind = Type::Kind::Enum;
  type.isFlags = kIsFlagsEnum<T>;
  DescribeInteger<T, std::underlying_type_t<T>>(type);
  if constexpr (boost::describe::has_describe_enumerators<T>::value) {
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto item) {
      type.enumerators.push_back({item.name, static_cast<int64_t>(item.value)});
    });
  }
}

template <class T>
void DescribeList(Type& type) {
  type.kind = Type::Kind::List;
  type.element = &TypeOf<typename T::value_type>;
  type.clear = [](void* list) { Self<T>(list).clear(); };
  type.size = [](const void* list) { return Self<T>(list).size(); };
  type.at = [](void* list, size_t index) -> void* { return &Self<T>(list)[index]; };
  if constexpr (std::default_initializable<typename T::value_type>) {
    type.resize = [](void* list, size_t size) { Self<T>(list).resize(size); };
  }
}

template <class T>
void DescribeMap(Type& type) {
  using Key = typename T::key_type;
  using Mapped = typename T::mapped_type;
  type.kind = Type::Kind::Map;
  type.key = &TypeOf<Key>;
  type.element = &TypeOf<Mapped>;
  type.clear = [](void* map) { Self<T>(map).clear(); };
  type.forEachEntry = [](void* map, const Type::EntryVisitor& visit) {
    for (const auto& [key, value] : Self<T>(map)) visit(const_cast<Key*>(&key), const_cast<Mapped*>(&value));
  };
  if constexpr (std::default_initializable<Mapped>) {
    type.entry = [](void* map, const void* key) -> void* { return &Self<T>(map)[Self<Key>(key)]; };
  }
}

template <class T>
void DescribeNullable(Type& type) {
  using Content = std::remove_cvref_t<decltype(*std::declval<T>())>;
  type.kind = Type::Kind::Nullable;
  type.element = &TypeOf<Content>;
  if constexpr (kIsInstanceOf<T, std::shared_ptr>) type.sharesContent = !std::is_const_v<typename T::element_type>;
  type.clear = [](void* nullable) { Self<T>(nullable).reset(); };
  type.content = [](void* nullable) -> void* {
    return Self<T>(nullable) ? const_cast<Content*>(&*Self<T>(nullable)) : nullptr;
  };
  if constexpr (std::default_initializable<Content>) {
    type.emplace = [](void* nullable) -> void* {
      if constexpr (kIsInstanceOf<T, std::optional>) {
        return &Self<T>(nullable).emplace();
      } else {
        return const_cast<Content*>((Self<T>(nullable) = std::make_shared<Content>()).get());
      }
    };
  }
}

template <class T>
void DescribeReference(Type& type) {
  type.kind = Type::Kind::Reference;
  type.clear = [](void* reference) { Self<T>(reference) = nullptr; };
  type.content = [](void* reference) -> void* {
    return const_cast<void*>(static_cast<const void*>(Self<T>(reference).Get()));
  };
  type.bind = [](void* reference, Tracked* candidate) {
    auto* target = dynamic_cast<typename T::Target*>(candidate);
    if (target) Self<T>(reference) = target;
    return target != nullptr;
  };
}

template <class T>
void DescribeRecord(Type& type) {
  using namespace boost::describe;
  Description<T> description(type);
  if constexpr (requires { T::Describe(description); }) {
    type.kind = Type::Kind::Record;
    T::Describe(description);
  } else if constexpr (has_describe_members<T>::value) {
    type.kind = Type::Kind::Record;
    boost::mp11::mp_for_each<describe_bases<T, mod_any_access>>(
        [&](auto base) { description.template Base<typename decltype(base)::type>(); });
    boost::mp11::mp_for_each<describe_members<T, mod_any_access>>(
        [&](auto field) { description.Field(field.name, field.pointer); });
  } else if constexpr (requires { DescribedClass(&T::Describe); }) {
    description.template Base<std::remove_pointer_t<decltype(DescribedClass(&T::Describe))>>();
    type.kind = Type::Kind::Record;
  }
}

template <class T>
void DescribeOwnForms(Type& type) {
  if constexpr (requires(T value) { value.AfterRead(); }) {
    type.afterRead = [](void* value) { Self<T>(value).AfterRead(); };
  }
  if constexpr (requires(const T value) { std::string(value.ToText()); }) {
    type.toText = [](const void* value) { return std::string(Self<T>(value).ToText()); };
  }
  if constexpr (requires(T value) { value = T::FromText(std::string_view()); }) {
    type.fromText = [](void* value, std::string_view text) { Self<T>(value) = T::FromText(text); };
  }
  if constexpr (requires(T value, const Json& json, JsonContext& context) { value.ReadJson(json, context); }) {
    type.readJson = [](void* value, const Json& json, JsonContext& context) { Self<T>(value).ReadJson(json, context); };
  }
  if constexpr (requires(const T value, Json& json) { value.WriteJson(json); }) {
    type.writeJson = [](const void* value, Json& json) { Self<T>(value).WriteJson(json); };
  }
}

template <class T>
Type Basics(Type::Kind kind) {
  static_assert(sizeof(T) > 0, "include the type's header where it is described");
  Type type{.kind = kind, .info = &typeid(T), .name = TypeName(typeid(T))};
  // Tracked objects have an identity; they are never made or copied as values.
  if constexpr (!std::is_base_of_v<Tracked, T>) {
    if constexpr (std::default_initializable<T>)
      type.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    if constexpr (IsCopyable<T>()) {
      type.clone = [](const void* value) -> std::shared_ptr<void> { return std::make_shared<T>(Self<T>(value)); };
      type.assign = [](void* to, const void* from) { Self<T>(to) = Self<T>(from); };
    }
  }
  return type;
}

template <class T>
Type Describe() {
  Type type = Basics<T>(Type::Kind::Other);
  if constexpr (std::is_enum_v<T>) {
    DescribeEnum<T>(type);
  } else if constexpr (std::is_integral_v<T>) {
    type.kind = sizeof(T) <= sizeof(int) ? Type::Kind::Int : Type::Kind::Long;
    DescribeInteger<T, T>(type);
  } else if constexpr (kIsInstanceOf<T, std::vector> && !std::is_same_v<T, std::vector<bool>>) {
    DescribeList<T>(type);
  } else if constexpr (kIsInstanceOf<T, std::optional> || kIsInstanceOf<T, std::shared_ptr>) {
    DescribeNullable<T>(type);
  } else if constexpr (kIsInstanceOf<T, Ref>) {
    DescribeReference<T>(type);
  } else if constexpr (MapLike<T>) {
    DescribeMap<T>(type);
  } else if constexpr (std::is_class_v<T>) {
    DescribeRecord<T>(type);
    DescribeOwnForms<T>(type);
  }
  return type;
}

}  // namespace Reflect

template <class T>
const Type& TypeOf() {
  static const Type type = Reflect::Describe<T>();
  return type;
}

// The common types are described once, in reflect.cpp and json.cpp.
template <>
const Type& TypeOf<bool>();
template <>
const Type& TypeOf<int>();
template <>
const Type& TypeOf<int64_t>();
template <>
const Type& TypeOf<float>();
template <>
const Type& TypeOf<double>();
template <>
const Type& TypeOf<std::string>();
template <>
const Type& TypeOf<Vector2>();
template <>
const Type& TypeOf<Vector3>();
template <>
const Type& TypeOf<Vector2Int>();
template <>
const Type& TypeOf<Color>();
template <>
const Type& TypeOf<Json>();
template <>
const Type& TypeOf<Value>();

BOOST_DESCRIBE_STRUCT(Rect, (), (position, size))

// An enumerator's name; "A, B" for combined flags; the number when it has no name.
std::string EnumName(const Type& type, int64_t value);
std::optional<int64_t> ParseEnum(const Type& type, std::string_view text);

template <class Enum>
std::string EnumName(Enum value) {
  return EnumName(TypeOf<Enum>(), static_cast<int64_t>(value));
}

// Reads a name (in any letter case) or a number.
template <class Enum>
std::optional<Enum> ParseEnum(std::string_view text) {
  const std::optional<int64_t> value = ParseEnum(TypeOf<Enum>(), text);
  return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

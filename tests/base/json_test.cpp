/*
 * Pins down the JSON layer: the text it writes, how forgiving it is when reading, and what its
 * errors say. Vein and Account are described to the library in two ways, by macro and by a
 * Describe function, and the tests send them through the same reading and writing calls. Error
 * texts matter as much as values here, because they must lead to the faulty member without
 * revealing one marked as secret.
 */
#include "base/json.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/collections.h"
#include "base/date_time.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Written as its number, so Silver becomes 1, but also readable by name without regard to case.
enum class Metal { Copper, Silver };
BOOST_DESCRIBE_ENUM(Metal, Copper, Silver)

struct Named {
  std::optional<std::string> name;
};
BOOST_DESCRIBE_STRUCT(Named, (), (name))

struct Vein : Named {
  // The reader calls this itself. wasRead is left out of the description below, so it cannot come
  // from the text and proves the call.
  void AfterRead() { wasRead = true; }

  double amount = 100;
  float chance = 0.1f;
  int depth = 0;
  Metal metal = Metal::Silver;
  SharedMap<std::string, int> ores;
  std::vector<Vector2> cells;
  DateTime found;
  bool wasRead = false;
};
BOOST_DESCRIBE_STRUCT(Vein, (Named), (amount, chance, depth, metal, ores, cells, found))

TEST(Json, WritesTheStoredFormat) {
  // Members of the base come first. A shared map that points at nothing is written as null, while
  // an empty vector is written as an empty list; the float 0.1f appears in its shortest form, not
  // widened to a double.
  EXPECT_EQ(ToJson(Vein{}), R"({"name":null,"amount":100.0,"chance":0.1,"depth":0,"metal":1,"ores":null,"cells":[],)"
                            R"("found":"0001-01-01T00:00:00"})");
  EXPECT_EQ(ToJson(std::string("a\xff")), "\"a\uFFFD\"");
  EXPECT_TRUE(std::isinf(FromJson<double>(ToJson(HUGE_VAL))));
}

TEST(Json, ReadsLenientlyAndKeepsOrder) {
  // Member and enum names match in any case, and the unknown member is passed over. The absent
  // amount keeps its initial 100, and the ores stay in the order of the text, z before a.
  const auto vein = FromJson<Vein>(R"({"Depth":3,"metal":"copper","ores":{"z":1,"a":2},"cells":[[1,2]],"other":1})");
  EXPECT_EQ(vein.depth, 3);
  EXPECT_EQ(vein.metal, Metal::Copper);
  EXPECT_EQ(ToJson(vein.ores), R"({"z":1,"a":2})");
  EXPECT_EQ(vein.cells.at(0), Vector2(1, 2));
  EXPECT_EQ(vein.amount, 100);
  EXPECT_TRUE(vein.wasRead);
}

TEST(Json, ErrorsLeadToTheMember) {
  // Each text fails for its own reason: a fraction, a number above the int limit of 2147483647, a
  // list, and null for a member that is not optional.
  for (const std::string text :
       {R"({"depth":1.5})", R"({"depth":3000000000})", R"({"depth":[]})", R"({"depth":null})"}) {
    EXPECT_THAT([&] { FromJson<Vein>(text); }, ThrowsMessage<JsonError>(HasSubstr("depth"))) << text;
  }
  EXPECT_THROW(ParseJson("{\"cut\":"), JsonError);
  // Nesting this deep must end in an error and not exhaust the stack.
  EXPECT_THROW(ParseJson(std::string(100000, '[')), JsonError);
}

struct Account {
  static void Describe(Description<Account>& d) {
    d.Field("user", &Account::user);
    d.SecretField("key", &Account::key);
    d.SecretField("pin", &Account::pin);
  }
  std::string user;
  std::string key;
  int pin = 0;
};

// Whatever the value's kind, and however the text breaks, the message names the member and the
// kinds, and never a piece of the value.
TEST(Json, ErrorsAboutASecretNeverQuoteIt) {
  struct Case {
    std::string json;
    // When empty, the exact wording is left open and just the search for leaked digits applies.
    std::string message;
  };
  // In the case with a position, the number fills columns 9 to 19 of the second line, so the
  // column reported is that of its last digit.
  const std::vector<Case> cases{
      {R"({"key": 9876543210987654321})", "key: expected a text, found a number"},
      {R"({"key": -98765432109.25})", "key: expected a text, found a number"},
      {R"({"key": true})", "key: expected a text, found true or false"},
      {R"({"key": ["9876543210"]})", "key: expected a text, found a list"},
      {R"({"key": {"9876543210": "9876543210"}})", "key: expected a text, found an object"},
      {R"({"pin": "9876543210"})", "pin: expected a value of int, found a text"},
      {"{\"key\": \"98765\n43210\"}", ""},
      {R"({"key": "9876543210)", ""},
      {R"({"key": 98765x43210})", ""},
      {"{\n \"key\": 98765e43210}", "a number too large at line 2, column 19"},
      // A key put where the whole record belongs.
      {R"(["9876543210"])", "expected an object, found a list"},
      {R"("9876543210")", "expected an object, found a text"},
      {R"({"user": {"key": "9876543210"}})", "user: expected a text, found an object"},
  };
  for (const Case& tried : cases) {
    Account account;
    try {
      ReadJsonText(tried.json, TypeOf<Account>(), &account, /*isStrict=*/true);
      ADD_FAILURE() << tried.json << " was read";
    } catch (const JsonError& error) {
      const std::string message = error.what();
      // The two halves are searched for separately, so a value cut by a line break or a stray
      // letter is noticed too.
      EXPECT_THAT(message, testing::Not(HasSubstr("98765"))) << tried.json;
      EXPECT_THAT(message, testing::Not(HasSubstr("43210"))) << tried.json;
      if (!tried.message.empty()) {
        EXPECT_EQ(message, tried.message);
      }
    }
  }
  // Other members still show what they were given.
  EXPECT_THAT([] { FromJson<Vein>(R"({"depth":[12345]})"); }, ThrowsMessage<JsonError>(HasSubstr("12345")));
  EXPECT_THAT([] { ParseJson("{\"a\": tru}"); }, ThrowsMessage<JsonError>(HasSubstr("line 1, column")));
  EXPECT_THAT([] { FromJson<Vein>("[12345]"); }, ThrowsMessage<JsonError>(HasSubstr("12345")));
}

TEST(Json, CanKeepRepeatedKeys) {
  EXPECT_EQ(ParseJson(R"({"a":1,"a":2})", RepeatedKeys::KeepAll).size(), 2u);
  // Without a policy both entries are accepted and the later one wins.
  EXPECT_EQ(ParseJson(R"({"a":1,"a":2})")["a"], 2);
}

TEST(Json, CanRefuseRepeatedKeysNamingWhere) {
  // The path counts list items from zero: o[1].x is the second object in the list o.
  const std::pair<const char*, const char*> repeated[] = {
      {R"({"a":1,"a":2})", "a is given twice"},
      {R"({"o":[{"x":1},{"x":1,"y":{},"x":{}}]})", "o[1].x is given twice"},
      {R"({"o":{"p":[[1],{"q":1,"q":1}]}})", "o.p[1].q is given twice"},
  };
  for (const auto& [text, what] : repeated) {
    EXPECT_THAT([text] { ParseJson(text, RepeatedKeys::Refuse); }, ThrowsMessage<JsonError>(testing::StrEq(what)))
        << text;
  }
  // The same key in two different objects is no repetition.
  EXPECT_EQ(ParseJson(R"({"a":{"b":1},"c":{"b":2}})", RepeatedKeys::Refuse).size(), 2u);
}

TEST(Value, IsFoundThroughBasesAndSharedPointers) {
  const auto vein = std::make_shared<Vein>();
  EXPECT_EQ(Value(vein).As<Named>(), vein.get());
  // As gives a pointer to the held object itself, so a float is not converted to a double; a
  // mismatch yields null.
  EXPECT_EQ(Value(1.0f).As<double>(), nullptr);
  // A shared pointer to nothing counts as no value at all.
  EXPECT_FALSE(Value(std::shared_ptr<Vein>()).HasValue());
  EXPECT_EQ(Value(MakeList<int>({4, 5})).AsList()->at(1).Get<int>(), 5);
}

}  // namespace

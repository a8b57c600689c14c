/*
 * Checks script text such as #Name("argument": value) from parsing to result. The fixture
 * registers function types under the names that scripts use, Run parses one call and executes it,
 * and ParseGrant hands out the parsed object so that its properties can be examined without
 * executing it. Arguments are read as JSON in which a nested call may stand for a value. Later
 * tests cover seeded draws, return data, nesting limits and randomly damaged scripts.
 */
#include "framework/script/zarn_script.h"

#include "framework/script/builtin_functions.h"
#include "host/random.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;

// Mul has the value 1, which is what One returns, so #One() given as a mode converts to Mul.
enum class Mode { Add, Mul };
BOOST_DESCRIBE_ENUM(Mode, Add, Mul)

struct Grant : AbstractZarnScriptFunction {
  Value Execute(FunctionData* data) override { return amount.GetValue(data); }

  ZarnScriptProperty<double> amount;
  ZarnScriptProperty<Mode> mode;
  ZarnScriptProperty<std::vector<int>> list;
};
BOOST_DESCRIBE_STRUCT(Grant, (), (amount, mode, list))

struct One : AbstractZarnScriptFunction {
  Value Execute(FunctionData*) override { return 1; }
};

std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

class ZarnScriptTest : public HostTest {
 protected:
  ZarnScriptTest() {
    ZarnScript::AddFunction<PrintZarnScriptFunction>("Print");
    ZarnScript::AddFunction<RandomNumberZarnScriptFunction>("RandomNumber");
    ZarnScript::AddFunction<RandomNumberDoubleZarnScriptFunction>("Whole");
    ZarnScript::AddFunction<WeightedRandomZarnScriptFunction>("WeightedRandom");
    ZarnScript::AddFunction<Grant>("Grant");
    ZarnScript::AddFunction<One>("One");
    ZarnScript::AddFunction<One>("Één_1");
    // A name already taken keeps its first function: the tests below still get 1 from #One(),
    // where a Grant without an amount would throw.
    ZarnScript::AddFunction<Grant>("One");
  }

  static Value Run(std::string_view text, FunctionData* data = nullptr) {
    return ZarnScript::ParseFunction(text)->Execute(data);
  }
  static Grant ParseGrant(std::string_view text) { return dynamic_cast<Grant&>(*ZarnScript::ParseFunction(text)); }
};

TEST_F(ZarnScriptTest, FindsOnlyWellFormedTopLevelCalls) {
  // A space before the parenthesis or an empty name makes no call. Parentheses inside quotes count
  // towards the balance, so "(a)" is accepted while the lone "(" leaves its call unclosed and
  // gives 0.
  const std::pair<const char*, size_t> cases[] = {
      {"  ", 0},
      {"#One ()#()#", 0},
      {"#One()#One(), x) ##Één_1()", 3},
      {R"(#Missing("a": #One())", 1},
      {R"x(#Print("text": "(a)", "unused": #One()))x", 1},
      {R"(#Print("text": "("))", 0},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(ZarnScript::ParseFunctions(text).size(), count) << text;
}

TEST_F(ZarnScriptTest, ReportsTheInnermostUnregisteredName) {
  using testing::ThrowsMessage;
  // Neither name is registered, as Print is spelt with a capital, yet the error names print: the
  // inner call is resolved before the outer one.
  EXPECT_THAT([] { Run(R"(#Outer("a": #print()))"); },
              ThrowsMessage<std::runtime_error>("Function print is not registered!"));
  EXPECT_THAT([] { Run("no call"); }, ThrowsMessage<std::runtime_error>("Function  is not registered!"));
  // Quotes do not shield a nested call: the third text is refused although its #One() stands
  // inside a string.
  for (const char* text : {"#One(,)", R"(#Grant("amount": "many"))", R"x(#Print("text": "#One()"))x"}) {
    EXPECT_THROW(ZarnScript::ParseFunctions(text), JsonError) << text;
  }
}

TEST_F(ZarnScriptTest, ArgumentsAreOptionalAndStrictlyTyped) {
  const Grant grant = ParseGrant(R"(#Grant("amount": null, "mode": "Mul", "list": [1, 2]))");
  EXPECT_FALSE(grant.amount.IsGiven());
  EXPECT_ANY_THROW(grant.amount.GetValue(nullptr));
  EXPECT_EQ(grant.mode.ToString(), "Mul");
  EXPECT_THAT(grant.list.GetValue(nullptr), ElementsAre(1, 2));
  EXPECT_EQ(ParseGrant(R"(#Grant("mode": #One()))").mode.GetValue(nullptr), Mode::Mul);

  // Whole draws between 2.5 and 2.5 and yields 2, a double that both Grants pass on. RandomNumber
  // yields a float, which a double property refuses instead of widening it.
  EXPECT_EQ(Run(R"(#Grant("amount": #Grant("amount": #Whole("min": 2.5, "max": 2.5))))").Get<double>(), 2);
  EXPECT_THROW(Run(R"(#Grant("amount": #RandomNumber("min": 1, "max": 1)))"), ScriptConversionError);
  EXPECT_ANY_THROW(Run(R"(#Grant("amount": " Func#unbound"))"));
}

TEST_F(ZarnScriptTest, TextArgumentsTakeAnyResult) {
  Run(R"(#Print("text": #Print("text": "hello")))");
  // The log shows the drawn 2.5, but Print returns its argument as the call itself, whose text is
  // the function's type.
  const Value printed = Run(R"(#Print("text": #RandomNumber("min": 2.5, "max": 2.5)))");
  EXPECT_THAT(TakeLog(LogType::Info), ElementsAre("hello", "hello", "2.5"));
  EXPECT_EQ(printed.ToText(), "[Function] RandomNumberZarnScriptFunction");
}

TEST_F(ZarnScriptTest, ASeedRepeatsTheDrawAndLeavesTheGeneratorAlone) {
  constexpr char kDraw[] = R"(#RandomNumber("min": 100, "max": 0))";
  const RandomGenerator before = Random::State();
  FunctionData data{.seed = 7};
  EXPECT_EQ(Run(kDraw, &data).Get<float>(), Run(kDraw, &data).Get<float>());
  EXPECT_EQ(Run(R"(#WeightedRandom("elements": {"a": 0, "b": 1, "c": 0}))", &data).ToText(), "b");
  // The bound is an int where a float is wanted, so this seeded call throws; the generator's state
  // must be unchanged even then.
  EXPECT_THROW(Run(R"(#RandomNumber("min": #One(), "max": 2))", &data), ScriptConversionError);
  EXPECT_EQ(Random::State(), before);

  EXPECT_NE(Run(kDraw).Get<float>(), Run(kDraw).Get<float>());
  EXPECT_FALSE(Run(R"(#WeightedRandom("elements": {}))").HasValue());
}

TEST_F(ZarnScriptTest, ListsPossibleValuesThroughNestedCalls) {
  const Grant grant =
      ParseGrant(R"(#Grant("amount": #Whole("min": 0.5, "max": #Whole("min": 3, "max": 4)), "mode": #One()))");
  // The nested call is replaced by its own bounds, and 0.5 is listed as written, not rounded.
  EXPECT_THAT(grant.amount.GetAllPossibleValues(), ElementsAre(0.5, 3, 4));
  EXPECT_THAT(grant.mode.GetAllPossibleValues(), ElementsAre());
}

TEST_F(ZarnScriptTest, ReturnDataAccumulatesInPlace) {
  using Amounts = OrderedMap<std::string, double>;
  FunctionData data;
  Amounts& currencies = data.GetReturnData<Amounts>("currencies");
  // A hundred more entries make the storage grow; the reference taken before must still lead to
  // the stored currencies.
  for (int i = 0; i < 100; ++i) data.GetReturnData<int>(std::to_string(i));
  currencies["gold"] += 5;
  EXPECT_EQ(data.GetReturnData<Amounts>("currencies").at("gold"), 5);

  double amount = 1;
  EXPECT_FALSE(data.GetArg("missing", amount));
  EXPECT_EQ(amount, 0);
  EXPECT_THROW(data.GetReturnData("0", amount), ScriptConversionError);
}

TEST_F(ZarnScriptTest, EndlessNestingIsAnErrorOrSkipped) {
  const auto nested = [](int depth) { return Repeated(R"(#Grant("amount": )", depth) + "3" + Repeated(")", depth); };
  EXPECT_EQ(Run(nested(ZarnScript::kMaxNesting)).Get<double>(), 3);
  EXPECT_THROW(Run(nested(1000)), std::runtime_error);
  // None of these calls is closed, so they are skipped without an error, whereas closed calls
  // nested too deeply throw.
  EXPECT_THAT(ZarnScript::ParseFunctions(Repeated("#One(", 100'000)), ElementsAre());
  EXPECT_THROW(Run(R"(#Grant("list": )" + Repeated("[", 100'000) + Repeated("]", 100'000) + R"(, "a": 1))"), JsonError);
}

// At its most telling under the sanitizers.
TEST_F(ZarnScriptTest, MutatedScriptsNeverCrash) {
  const std::string original = R"(#Grant("amount": #Whole("min": -1e3, "max": 2), "mode": #One(), "list": [1]) )"
                               R"(#Print("text": #WeightedRandom("elements": {"é": 1.5})))";
  // The last piece is a string of one zero byte; written as "\0" it would be empty. "\xc3" is the
  // first byte of a two-byte UTF-8 character, so inserting it alone breaks the encoding.
  const std::string pieces[] = {"#", "(", ")", "\"", "\\", "{", "]", "null", "e999", "\xc3", "Func#", "#One()", {'\0'}};
  RandomGenerator chance(1);
  int ran = 0;
  int refused = 0;
  for (int round = 0; round < 5000; ++round) {
    std::string text = original;
    for (int edits = chance.Range(1, 4); edits > 0; --edits) {
      const std::string piece = chance.Range(0, 2)
                                    ? pieces[chance.Range(0, std::size(pieces))]
                                    : original.substr(chance.Range(0, original.size()), chance.Range(0, 30));
      text.replace(chance.Range(0, text.size()), chance.Range(0, 4), piece);
    }
    try {
      for (const ScriptFunction& function : ZarnScript::ParseFunctions(text)) function->Execute(nullptr);
      ++ran;
    } catch (const std::exception&) {
      ++refused;
    }
  }
  // Both counts must be substantial, or the edits would be exercising just the refusals or just
  // the successful runs.
  EXPECT_GT(ran, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace

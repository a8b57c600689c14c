// Turns the authored form of the flows into nodes.
#include <stdexcept>

#include "base/collections.h"
#include "host/assets.h"
#include "tutorial/tutorial_conditions.h"
#include "tutorial/tutorial_events.h"
#include "tutorial/tutorial_flow.h"

namespace {

// Names one of an event, a condition and a step, with the members that belong to it.
struct AuthoredNode {
  // When this is set the node is an event, whatever the other members hold.
  std::string event;
  std::string popupId;
  std::string buttonId;

  // Read only when `event` is empty.
  std::string condition;
  std::string currencyId;
  int amount = 0;

  // Used when neither an event nor a condition is named. It becomes the id by which LoadCheckpoint
  // finds the step.
  std::string step;
  ObjectTemplate overlay;
  bool isCheckpoint = false;
};
// Lists the members for reflection. One left out here is invisible to code that walks the
// description.
BOOST_DESCRIBE_STRUCT(AuthoredNode, (),
                      (event, popupId, buttonId, condition, currencyId, amount, step, overlay, isCheckpoint))

struct AuthoredFlow {
  bool enabled = true;
  std::string flowId;
  std::vector<std::string> requiredFlows;
  bool oneTime = true;
  // The order carries meaning: events and conditions belong to the next step after them.
  std::vector<AuthoredNode> nodes;
};
BOOST_DESCRIBE_STRUCT(AuthoredFlow, (), (enabled, flowId, requiredFlows, oneTime, nodes))

struct AuthoredFlows {
  std::vector<AuthoredFlow> flows;
};
BOOST_DESCRIBE_STRUCT(AuthoredFlows, (), (flows))

std::shared_ptr<TutorialEventData> PatternOf(const AuthoredNode& node) {
  using namespace TutorialEvents;
  // An event with a payload needs a pattern of the same class as its sender uses, because matching
  // casts to that class and any other pairing would never fit.
  if (node.event == PopupOpened.id) return std::make_shared<PopupOpenedTutorialEventData>(node.popupId);
  if (node.event == PopupClosed.id) return std::make_shared<PopupClosedTutorialEventData>(node.popupId);
  if (node.event == NextButtonClicked.id) return std::make_shared<NextButtonClickedTutorialEventData>(node.buttonId);
  // These events share one pattern class, so only the id that the flow compares tells them apart.
  // A new event without a payload has to be listed here before a flow can name it.
  for (const auto& plain : {DungeonStarted, MainMetaPanelOpened, DungeonUnlocked, OrderCompleted, StatUpgraded}) {
    if (node.event == plain.id) return std::make_shared<EmptyTutorialEventData>();
  }
  // A misspelled name stops the load, where it would otherwise leave a flow waiting for an event
  // that is not sent.
  throw std::runtime_error("There is no tutorial event " + node.event);
}

// The currency and the amount are read for CanAffordCurrency alone; an amount left out stays 0.
std::shared_ptr<TutorialConditionData> ConditionOf(const AuthoredNode& node) {
  if (node.condition == TutorialConditions::CanCompleteOrder.id) {
    return std::make_shared<CanCompleteOrderTutorialConditionData>();
  }
  if (node.condition == TutorialConditions::CanAffordCurrency.id) {
    auto condition = std::make_shared<CanAffordCurrencyTutorialConditionData>();
    condition->currencyId = node.currencyId;
    condition->amount = node.amount;
    return condition;
  }
  throw std::runtime_error("There is no tutorial condition " + node.condition);
}

// The first name present decides the kind, in the order event, condition, step.
std::shared_ptr<TutorialNode> MakeNode(const AuthoredNode& authored) {
  if (!authored.event.empty()) {
    auto node = std::make_shared<TutorialEventNode>();
    // The flow compares this id with that of each arriving event, before it looks at the payload.
    node->id = authored.event;
    node->data = PatternOf(authored);
    return node;
  }
  if (!authored.condition.empty()) {
    auto node = std::make_shared<TutorialConditionNode>();
    node->id = authored.condition;
    node->data = ConditionOf(authored);
    return node;
  }
  // Whatever names neither an event nor a condition is taken for a step, so an entry with nothing
  // set is reported here under an empty name.
  if (!authored.overlay) throw std::runtime_error("The tutorial step \"" + authored.step + "\" has no overlay");

  auto node = std::make_shared<TutorialStepNode>();
  node->id = authored.step;
  node->overlay = authored.overlay;
  node->isCheckpoint = authored.isCheckpoint;
  return node;
}

}  // namespace

TutorialFlows TutorialFlows::Load(std::string_view path) {
  const auto asset = Assets::Load<AuthoredFlows>(path);

  TutorialFlows loaded;
  for (const AuthoredFlow& authored : Require(asset, "The asset of the tutorial's flows").flows) {
    auto flow = std::make_shared<TutorialFlow>();
    flow->flowId = authored.flowId;
    flow->requiredFlows = authored.requiredFlows;
    flow->oneTime = authored.oneTime;
    // The flows are returned with their nodes only. Initialize still has to cut these into steps
    // before a flow can take an event.
    for (const AuthoredNode& node : authored.nodes) flow->nodes.push_back(MakeNode(node));
    loaded.flows.push_back({authored.enabled, std::move(flow)});
  }
  return loaded;
}

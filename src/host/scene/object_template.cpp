#include "host/scene/object_template.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "base/collections.h"
#include "base/json.h"
#include "base/process_state.h"
#include "host/assets.h"
#include "host/scene/component_registry.h"
#include "host/scene/scene_object.h"

namespace {

// A node's components in the order written, side by side in one allocation: a template's tree is
// kept for as long as the game runs and copied for every include, and nothing refers to a value while
// components are still being added.
using Components =
    tsl::ordered_map<std::string, Json, std::hash<std::string>, std::equal_to<std::string>,
                     std::allocator<std::pair<std::string, Json>>, std::vector<std::pair<std::string, Json>>>;

// One object of a template, with its includes and overrides folded in.
struct Node {
  std::string file;
  std::string name;
  std::string tag;
  std::optional<int> layer;
  bool isActive = true;
  std::optional<Vector3> position;
  Vector3 angles{};
  Vector3 scale{1, 1, 1};
  Components components;
  std::vector<Node> children;
};

// Whether a copy of a value holds all of its own parts, so that changing one instance's leaves every
// other's as read. A type that holds itself is judged by the rest of it.
bool CopiesApart(const Type& type, std::unordered_set<const Type*>& seen) {
  if (type.sharesContent) return false;
  if (!seen.insert(&type).second) return true;
  if (type.element && !CopiesApart(type.element(), seen)) return false;
  if (type.key && !CopiesApart(type.key(), seen)) return false;
  return std::ranges::all_of(type.members, [&](const Member& member) {
    return member.kind != Member::Kind::Field || !member.type || CopiesApart(member.type(), seen);
  });
}

bool CopiesApart(const Type& type) {
  std::unordered_set<const Type*> seen;
  return CopiesApart(type, seen);
}

// What the instances of one template have read from its JSON, by the place in the JSON and the type
// read: every later instance copies it rather than reading again. A null value was read afresh each
// time, because it refers to objects of its own instance or a copy would share parts with the first.
class ReadValues {
 public:
  struct Key {
    const Json* json;
    const Type* type;
    bool operator==(const Key&) const = default;
  };

  explicit ReadValues(const Node& tree) { Note(tree); }

  // Only the template's own JSON stays where it is; a reader may also read JSON that it makes itself.
  bool IsAuthored(const Json& json) const { return authored.contains(&json); }
  std::shared_ptr<void>* Find(const Key& key) {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
  }
  void Keep(const Key& key, std::shared_ptr<void> value) { values[key] = std::move(value); }

 private:
  void Note(const Node& node) {
    for (const auto& [name, members] : node.components) Note(members);
    for (const Node& child : node.children) Note(child);
  }
  void Note(const Json& json) {
    authored.insert(&json);
    if (json.is_structured()) {
      for (const Json& inner : json) Note(inner);
    }
  }

  struct Hash {
    size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.json) * 31 + std::hash<const void*>()(key.type);
    }
  };

  std::unordered_set<const Json*> authored;
  std::unordered_map<Key, std::shared_ptr<void>, Hash> values;
};

// Its message already names the file and the object.
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string_view file, std::string_view object, std::string_view problem)
      : std::runtime_error(fmt::format("{}.json, object \"{}\": {}", file, object, problem)) {}
};

template <class Call>
void Blame(const std::string& file, const std::string& object, Call call) {
  try {
    call();
  } catch (const TemplateError&) {
    throw;
  } catch (const std::exception& error) {
    throw TemplateError(file, object, error.what());
  }
}

Node* FindNode(Node& root, std::string_view path) {
  const size_t slash = path.find('/');
  std::vector<Node*> queue{&root};
  for (size_t i = 0; i < queue.size(); ++i) {
    for (Node& child : queue[i]->children) {
      if (child.name == path.substr(0, slash)) {
        return slash == path.npos ? &child : FindNode(child, path.substr(slash + 1));
      }
      queue.push_back(&child);
    }
  }
  return nullptr;
}

void ApplyComponent(Node& node, const std::string& key, const Json& members) {
  if (members.is_null()) {
    node.components.erase(key);
  } else if (!members.is_object()) {
    throw JsonError(key + " must be an object");
  } else if (Json* included = FindValue(node.components, key)) {
    included->update(members, /*merge_objects=*/true);
  } else {
    node.components[key] = members;
  }
}

// Reads the trees of templates, with their includes folded in, each once, from the text that it finds
// for an asset path: the game's from its asset folders, a check of the install's from folders of its own.
class TreeReader {
 public:
  explicit TreeReader(TemplateReader::TextOf textOf) : textOf(std::move(textOf)) {}

  std::shared_ptr<const Node> TreeOf(const std::string& path) {
    if (const auto* cached = FindValue(trees, path)) return *cached;
    if (Contains(beingRead, path)) throw std::runtime_error("\"" + path + "\" includes itself");

    beingRead.push_back(path);
    try {
      trees[path] = std::make_shared<const Node>(ReadTree(path));
    } catch (...) {
      beingRead.pop_back();
      throw;
    }
    beingRead.pop_back();
    return trees.at(path);
  }

  bool HasRead(const std::string& path) const { return trees.count(path) != 0; }
  void Forget() { trees.clear(); }

 private:
  Node ReadTree(const std::string& path) {
    const std::optional<std::string> text = textOf(path);
    if (!text) throw std::runtime_error("there is no template \"" + path + "\"");

    const std::string fileName = path.substr(path.rfind('/') + 1);
    Node root;
    Blame(path, fileName, [&] { root = ReadNode(ParseJson(*text), path, fileName); });
    return root;
  }

  // An unnamed root takes the name of its file, before its keys are read, so that a fault in them names it.
  Node ReadNode(const Json& json, const std::string& file, const std::string& unnamed = "") {
    Node node;
    const std::string name = json.contains("name") ? json["name"].get<std::string>() : "";
    if (json.contains("include")) {
      const Json& included = json["include"];
      // An entry that only includes takes the name of the template's file, which a missing one cannot give it.
      std::string blamed = name;
      if (blamed.empty() && included.is_string()) {
        const std::string path = included.get<std::string>();
        blamed = path.substr(path.rfind('/') + 1);
      }
      Blame(file, blamed, [&] { node = *TreeOf(included.get<std::string>()); });
    }
    if (!name.empty()) node.name = name;
    if (node.name.empty()) node.name = unnamed;
    Apply(node, json, file);
    return node;
  }

  void Apply(Node& node, const Json& json, const std::string& file) {
    node.file = file;
    Blame(file, node.name, [&] {
      if (!json.is_object()) throw JsonError("an object is expected");
      for (const auto& entry : json.items()) ApplyKey(node, entry.key(), entry.value(), file);
    });
  }

  void ApplyKey(Node& node, const std::string& key, const Json& value, const std::string& file) {
    if (!key.empty() && std::isupper(static_cast<unsigned char>(key.front()))) {
      return ApplyComponent(node, key, value);
    }

    if (key == "name") {
      ReadJson(value, node.name);
    } else if (key == "tag") {
      ReadJson(value, node.tag);
    } else if (key == "layer") {
      ReadJson(value, node.layer);
    } else if (key == "active") {
      ReadJson(value, node.isActive);
    } else if (key == "position") {
      ReadJson(value, node.position);
    } else if (key == "rotation") {
      value.is_number() ? ReadJson(value, node.angles.z) : ReadJson(value, node.angles);
    } else if (key == "scale") {
      ReadJson(value, node.scale);
    } else if (key == "children") {
      for (const Json& child : value) node.children.push_back(ReadNode(child, file));
    } else if (key == "overrides") {
      for (const auto& entry : value.items()) {
        Node* target = FindNode(node, entry.key());
        if (!target) throw JsonError("there is no object \"" + entry.key() + "\" to override");
        Apply(*target, entry.value(), file);
      }
    } else if (key != "include") {
      throw JsonError("unknown key \"" + key + "\"");
    }
  }

  TemplateReader::TextOf textOf;
  OrderedMap<std::string, std::shared_ptr<const Node>> trees;
  std::vector<std::string> beingRead;
};

// The game's templates: those defined for a test stand before the asset folders.
std::optional<std::string> TextOfGame(const std::string& path);

struct Reserve {
  int count = 0;
  std::vector<Ref<SceneObject>> ready;
};

struct Library {
  OrderedMap<std::string, std::string> definedTexts;
  OrderedMap<std::string, Reserve> reserves;
  // Where the ready instances wait.
  Ref<SceneObject> readyRoot;
  TreeReader trees{&TextOfGame};
  // By the root of a tree of `trees`, and forgotten with them.
  std::unordered_map<const Node*, ReadValues> readValues;
};

std::optional<std::string> TextOfGame(const std::string& path) {
  const std::string* defined = FindValue(ProcessState<Library>().definedTexts, path);
  return defined ? *defined : Assets::LoadText(path);
}

std::shared_ptr<const Node> TreeOf(const std::string& path) { return ProcessState<Library>().trees.TreeOf(path); }

// Ready instances leave the root only when they are taken or destroyed, and only ready instances are
// put there: while the root holds as many as the reserves list, each is still there, and none needs
// to be looked at. Its count is the first thing to drop when one goes.
bool IsEveryReserveFull(const Library& library) {
  if (!library.readyRoot || library.readyRoot->IsDoomed()) return false;
  size_t ready = 0;
  for (auto entry = library.reserves.begin(); entry != library.reserves.end(); ++entry) {
    const Reserve& reserve = entry.value();
    if (static_cast<int>(reserve.ready.size()) < reserve.count) return false;
    ready += reserve.ready.size();
  }
  return library.readyRoot->Children().size() == ready;
}

// Makes the objects and components first and fills in their members afterwards, so that a member
// may refer to anything in the tree.
class Instantiation final : public JsonContext {
 public:
  Instantiation(const Node& tree, SceneObject* parent)
      : root(SceneObject::Create(tree.name, parent, false)),
        kept(ProcessState<Library>().readValues.try_emplace(&tree, tree).first->second) {
    isStrict = true;
    try {
      Build(tree, root);
      for (const Unfilled& item : unfilled) Fill(item);
    } catch (...) {
      root.Destroy();
      throw;
    }
  }

  // A member reads the same value into the same place of a newly made component each time, so a
  // copy of the first reading is as good as reading again, and much quicker.
  void ReadValue(const Json& json, const Type& type, void* value) override {
    const ReadValues::Key key{&json, &type};
    if (&json == filling || !type.clone || !type.assign || !kept.IsAuthored(json)) {
      return ReadJsonAfresh(json, type, value, *this);
    }
    if (std::shared_ptr<void>* known = kept.Find(key)) {
      if (*known) return type.assign(value, known->get());
      return ReadJsonAfresh(json, type, value, *this);
    }

    const int referencesBefore = referencesRead;
    ReadJsonAfresh(json, type, value, *this);
    const bool isOwn = referencesRead == referencesBefore && CopiesApart(type);
    kept.Keep(key, isOwn ? type.clone(value) : nullptr);
  }

  void ReadReference(const Json& json, const Type& type, void* reference) override {
    ++referencesRead;
    const std::string path = json.get<std::string>();
    SceneObject* target = Locate(path);
    if (!target) throw JsonError("there is no object \"" + path + "\"");
    if (type.bind(reference, target)) return;
    for (const auto& component : target->Components()) {
      if (type.bind(reference, component.get())) return;
    }
    throw JsonError(fmt::format("\"{}\" has nothing for a {}", path, type.name));
  }

  SceneObject& root;

 private:
  struct Unfilled {
    const Node* node;
    const Json* members;
    SceneComponent* component;
  };

  void Build(const Node& node, SceneObject& object) {
    object.SetTag(node.tag);
    if (node.layer) object.SetLayer(*node.layer);
    if (node.position) object.SetLocalPosition(*node.position);
    object.SetLocalAngles(node.angles);
    object.SetLocalScale(node.scale);

    for (const auto& [key, members] : node.components) {
      const std::string className = key.substr(0, key.find('#'));
      const ComponentRegistry::Entry* entry = ComponentRegistry::Current().Find(className);
      if (!entry) throw TemplateError(node.file, node.name, "unknown component " + className);
      unfilled.push_back({&node, &members, &object.Attach(entry->create(), entry->type())});
    }
    for (const Node& child : node.children) Build(child, SceneObject::Create(child.name, &object, child.isActive));
  }

  void Fill(const Unfilled& item) {
    owner = &item.component->Object();
    filling = item.members;
    Blame(item.node->file, item.node->name,
          [&] { ReadJson(*item.members, item.component->GetType(), item.component->Address(), *this); });
  }

  SceneObject* Locate(std::string_view path) const {
    if (path.starts_with('.')) return owner->Find(path);

    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == path.npos ? "" : path.substr(slash + 1);
    for (SceneObject* scope = owner;; scope = scope->Parent()) {
      if (SceneObject* start = scope->FindDescendant(first)) {
        if (SceneObject* target = start->Find(rest)) return target;
      }
      if (scope->Name() == first) return scope->Find(rest);
      if (scope == &root) return nullptr;
    }
  }

  std::vector<Unfilled> unfilled;
  SceneObject* owner = nullptr;
  // The members of the component being filled: the component itself is never copied.
  const Json* filling = nullptr;
  ReadValues& kept;
  int referencesRead = 0;
};

}  // namespace

struct TemplateReader::Trees {
  TreeReader reader;
};

TemplateReader::TemplateReader(TextOf textOf) : trees(std::make_unique<Trees>(TreeReader(std::move(textOf)))) {}

TemplateReader::~TemplateReader() = default;

void TemplateReader::Read(std::string_view path) { trees->reader.TreeOf(std::string(path)); }

ObjectTemplate ObjectTemplate::Load(std::string_view path) {
  const Library& library = ProcessState<Library>();
  const std::string key(path);
  const bool exists = library.trees.HasRead(key) || library.definedTexts.count(key) || Assets::Find(path, ".json");
  return exists ? ObjectTemplate(path) : ObjectTemplate();
}

std::optional<std::string> ObjectTemplate::Fault(std::string_view path) {
  if (!Load(path)) return fmt::format("there is no template \"{}\"", path);
  try {
    const std::shared_ptr<const Node> tree = TreeOf(std::string(path));
    std::vector<const Node*> nodes{tree.get()};
    for (size_t i = 0; i < nodes.size(); ++i) {
      for (const auto& [key, members] : nodes[i]->components) {
        const std::string className = key.substr(0, key.find('#'));
        if (!ComponentRegistry::Current().Find(className)) {
          return TemplateError(nodes[i]->file, nodes[i]->name, "unknown component " + className).what();
        }
      }
      for (const Node& child : nodes[i]->children) nodes.push_back(&child);
    }
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

ObjectTemplate ObjectTemplate::Define(std::string_view path, std::string_view jsonText) {
  Library& library = ProcessState<Library>();
  library.definedTexts[std::string(path)] = jsonText;
  library.trees.Forget();
  library.readValues.clear();
  // Made from what the template was.
  for (auto entry = library.reserves.begin(); entry != library.reserves.end(); ++entry) {
    Reserve& reserve = entry.value();
    for (const Ref<SceneObject>& instance : reserve.ready) {
      if (instance) instance->Destroy();
    }
    reserve.ready.clear();
  }
  return ObjectTemplate(path);
}

ObjectTemplate ObjectTemplate::FromText(std::string_view text) {
  ObjectTemplate loaded = Load(text);
  if (!loaded && !text.empty()) throw JsonError(fmt::format("there is no template \"{}\"", text));
  return loaded;
}

SceneObject& ObjectTemplate::InstantiateInactive(SceneObject* parent) const {
  Library& library = ProcessState<Library>();
  if (Reserve* reserve = FindValue(library.reserves, path); reserve && !parent) {
    while (!reserve->ready.empty()) {
      const Ref<SceneObject> instance = reserve->ready.back();
      reserve->ready.pop_back();
      if (!instance || instance->IsDoomed()) continue;
      instance->MoveFresh(nullptr);
      return *instance;
    }
  }
  return Instantiation(*TreeOf(path), parent).root;
}

void ObjectTemplate::KeepReady(int count) const { ProcessState<Library>().reserves[path].count = std::max(count, 0); }

void ObjectTemplate::PrepareReady(std::chrono::steady_clock::time_point deadline) {
  constexpr char kReadyRootName[] = "Ready instances";
  Library& library = ProcessState<Library>();
  if (IsEveryReserveFull(library)) return;
  for (auto entry = library.reserves.begin(); entry != library.reserves.end(); ++entry) {
    const std::string& path = entry.key();
    Reserve& reserve = entry.value();
    std::erase_if(reserve.ready, [](const Ref<SceneObject>& instance) { return !instance || instance->IsDoomed(); });
    while (static_cast<int>(reserve.ready.size()) < reserve.count) {
      if (std::chrono::steady_clock::now() >= deadline) return;
      if (!library.readyRoot || library.readyRoot->IsDoomed()) {
        library.readyRoot = SceneObject::Create(kReadyRootName, nullptr, false);
      }
      // A template that cannot be made is left to fail where it is wanted.
      try {
        reserve.ready.emplace_back(Instantiation(*TreeOf(path), &*library.readyRoot).root);
      } catch (const std::exception&) {
        reserve.count = 0;
      }
    }
  }
}

SceneObject& ObjectTemplate::Instantiate(SceneObject* parent) const {
  SceneObject& object = InstantiateInactive(parent);
  object.SetActive(TreeOf(path)->isActive);
  return object;
}

std::vector<std::string> ObjectTemplate::Validate() const {
  std::vector<std::string> problems;
  try {
    SceneObject& object = InstantiateInactive();
    object.Destroy();
    for (const SceneComponent* component : object.GetComponentsInChildren<SceneComponent>(Inactive::Include)) {
      std::vector<std::string> found;
      component->Validate(found);
      for (const std::string& problem : found) {
        problems.push_back(TemplateError(path, component->Object().Path(), problem).what());
      }
    }
  } catch (const std::exception& error) {
    problems.push_back(error.what());
  }
  return problems;
}

// An authored tree of scene objects, named by its asset path. docs/templates.md gives the format.
// As a field it is authored as that path.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/type.h"

class SceneObject;

class ObjectTemplate {
 public:
  // No template.
  ObjectTemplate() = default;

  // No template when the path names none.
  static ObjectTemplate Load(std::string_view path);
  // Why the path names no template that can be made, if it does not: no file, or one that reads as no tree of
  // objects (another kind of JSON file), or one with a component that the game does not know. The tree is read
  // once either way, as the first instance would read it.
  static std::optional<std::string> Fault(std::string_view path);
  // Makes JSON text loadable under a path, for tests.
  static ObjectTemplate Define(std::string_view path, std::string_view jsonText);

  explicit operator bool() const { return !path.empty(); }
  bool operator==(const ObjectTemplate&) const = default;
  const std::string& Path() const { return path; }

  // A new instance, active if it was authored so. Throws an error that names the file and the object
  // when the template is malformed.
  SceneObject& Instantiate(SceneObject* parent = nullptr) const;
  // None of its hooks run until it is activated.
  SceneObject& InstantiateInactive(SceneObject* parent = nullptr) const;

  // Keeps so many instances made ahead, in time that frames leave over, for templates that come in
  // bursts: an instance without a parent is then one of them, just as it would have been made. They
  // are inactive, have run no hooks, and lie under one inactive root object until they are taken.
  void KeepReady(int count) const;
  // Makes ready instances until the deadline, or until each template has its count.
  static void PrepareReady(std::chrono::steady_clock::time_point deadline);

  // What is wrong with the template, by the word of its components. It is never activated.
  std::vector<std::string> Validate() const;

  std::string ToText() const { return path; }
  // An empty text is no template; a path that names none throws.
  static ObjectTemplate FromText(std::string_view text);

 private:
  explicit ObjectTemplate(std::string_view assetPath) : path(assetPath) {}

  std::string path;
};

// Reads templates as their first instances would read their trees, each with every template that it includes at any
// depth, from the text that it is given for an asset path, and each file once. It keeps apart from the game's
// templates, so it can read other folders than the game's, and before there is a host: a look at an install.
class TemplateReader {
 public:
  // The text of the template at an asset path; none where there is no file.
  using TextOf = std::function<std::optional<std::string>(const std::string& path)>;

  explicit TemplateReader(TextOf textOf);
  ~TemplateReader();

  // Throws, naming the file and the object, where the template or one that it includes cannot be read.
  void Read(std::string_view path);

 private:
  struct Trees;
  std::unique_ptr<Trees> trees;
};

template <>
struct std::hash<ObjectTemplate> {
  size_t operator()(const ObjectTemplate& value) const { return std::hash<std::string>()(value.Path()); }
};

// Reads back what the game told an outside service.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/json.h"
#include "host/host.h"

// The lines of one vendor's outbox file; with a call's name, only those calls.
inline std::vector<Json> ReadOutbox(const std::string& vendor, const std::string& call = "") {
  std::ifstream file(Application::PersistentDataPath() / "outbox" / (vendor + ".jsonl"));
  std::vector<Json> lines;
  for (std::string text; std::getline(file, text);) {
    Json line = ParseJson(text);
    if (call.empty() || line.at("call") == call) lines.push_back(std::move(line));
  }
  return lines;
}

// The names of the analytics events that a vendor got, in order.
inline std::vector<std::string> SentEventNames(const std::string& vendor) {
  std::vector<std::string> names;
  for (const Json& line : ReadOutbox(vendor)) {
    if (line.contains("name")) names.push_back(line.at("name"));
  }
  return names;
}

// The flattened values of each event of that name, as the vendor that takes every type got them.
inline std::vector<Json> SentEvents(const std::string& name) {
  std::vector<Json> events;
  for (const Json& line : ReadOutbox("bytebrew", "NewCustomEvent")) {
    if (line.at("name") == name) events.push_back(line.at("values"));
  }
  return events;
}

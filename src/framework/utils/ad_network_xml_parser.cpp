/*
 * Loads the XML document, walks down to its entries and copies their text out, so the returned
 * collection does not depend on the parsed document.
 */
#include "framework/utils/ad_network_xml_parser.h"

#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>

SKAdNetworkXmlParser::ArrayCollection SKAdNetworkXmlParser::Read(const std::string& xmlFilePath) {
  if (!std::filesystem::is_regular_file(xmlFilePath)) throw std::runtime_error("There is no file " + xmlFilePath);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(xmlFilePath.c_str());
  if (!parsed) throw std::runtime_error(xmlFilePath + ": " + parsed.description());

  // In pugixml, asking a null node for a child gives another null node, so the one test below
  // covers a missing "array" too.
  const pugi::xml_node dicts = document.child("array").child("dicts");
  if (!dicts) throw std::runtime_error(xmlFilePath + " has no \"dicts\" in its \"array\"");
  ArrayCollection collection;
  for (const pugi::xml_node dict : dicts.children("dict")) {
    DictElement& element = collection.DictElements.emplace_back();
    // The entry is already in the list, so one without a "string" still keeps its place.
    if (const pugi::xml_node key = dict.child("string")) element.Key = key.text().get();
  }
  return collection;
}

std::vector<std::optional<std::string>> SKAdNetworkXmlParser::GetAdNetworkIds(const std::string& xmlFilePath) {
  std::vector<std::optional<std::string>> ids;
  for (const DictElement& element : Read(xmlFilePath).DictElements) ids.push_back(element.Key);
  return ids;
}

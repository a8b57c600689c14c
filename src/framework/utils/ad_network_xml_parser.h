// Reads the ad-network identifiers of a build's XML list: an "array" root holding "dicts", with one
// "dict" an entry whose "string" is its key. Other elements and attributes are ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SKAdNetworkXmlParser {
 public:
  struct DictElement {
    // Absent for an entry without a "string".
    std::optional<std::string> Key;
  };
  struct ArrayCollection {
    std::vector<DictElement> DictElements;
  };

  // Throws for a missing file, malformed XML, or a list without "dicts".
  static ArrayCollection Read(const std::string& xmlFilePath);
  // The keys in document order.
  static std::vector<std::optional<std::string>> GetAdNetworkIds(const std::string& xmlFilePath);
};

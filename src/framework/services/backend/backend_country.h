// The backend's table of countries, with their names in their own languages, and the device's region.
#pragma once

#include <string>

#include "base/collections.h"
#include "base/reflect.h"

namespace Entities {

class Country {
 public:
  static void Describe(Description<Country>& d);

  Country() = default;
  // Also enters the country in the table. A code that is already there throws.
  Country(std::string name, std::string localizedName, std::string code);

  // By code, "World Wide" first and then by English name.
  static const OrderedMap<std::string, Country>& Countries();

#define COUNTRY(member, name, localizedName, code) \
  static const Country& member() { return Countries().at(code); }
#include "framework/services/backend/countries.inc"
#undef COUNTRY

  // Such as "en-GB".
  static std::string GetCurrentCulture();
  // Throws when the culture names no region. One that the table lacks has only its code.
  static Country GetCurrentRegion();
  static std::string GetCurrentTwoLetterISORegionName() { return GetCurrentRegion().Code; }

  std::string Name;
  std::string LocalizedName;
  std::string Code;
};

}  // namespace Entities

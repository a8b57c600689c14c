// The countries of ISO 3166-1, by name (`Country::Zambia`) and as a list.
#pragma once

#include <string>
#include <vector>

class Country {
 public:
  // The new country joins the list.
  Country(std::string name, std::string iso31661Alpha2Code);

  const std::string& Name() const { return name; }
  const std::string& Iso31661Alpha2Code() const { return iso31661Alpha2Code; }

  static const std::vector<Country>& Countries();

#define COUNTRY(field, name, code) static const Country field;
#include "framework/utils/countries.inc"
#undef COUNTRY

 private:
  std::string name;
  std::string iso31661Alpha2Code;
};

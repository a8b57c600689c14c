/*
 * Defines the country constants from countries.inc; constructing one also adds it to the shared
 * list.
 */
#include "framework/utils/country.h"

#include <utility>

namespace {

std::vector<Country> countries;

}  // namespace

Country::Country(std::string name, std::string iso31661Alpha2Code)
    : name(std::move(name)), iso31661Alpha2Code(std::move(iso31661Alpha2Code)) {
  // The list holds a copy, and copying a country does not append again.
  countries.push_back(*this);
}

const std::vector<Country>& Country::Countries() { return countries; }

#define COUNTRY(field, name, code) const Country Country::field(name, code);
#include "framework/utils/countries.inc"

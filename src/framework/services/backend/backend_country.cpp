/*
 * Builds the country table from the rows of countries.inc and works out the device's region from
 * its culture name. The table is process state, shared by the lookups and by the constructor that
 * adds a country. Adding is strict about duplicate codes, while looking up a region tolerates an
 * unknown one.
 */
#include "framework/services/backend/backend_country.h"

#include <stdexcept>

#include "base/process_state.h"
#include "host/device.h"

namespace Entities {
namespace {

struct Row {
  const char* name;
  const char* localizedName;
  const char* code;
};

// The macro turns each entry of the list into one row; its first argument, the member name, is
// used only in the header.
constexpr Row kRows[] = {
#define COUNTRY(member, name, localizedName, code) {name, localizedName, code},
#include "framework/services/backend/countries.inc"
#undef COUNTRY
};

struct Table {
  Table() {
    for (const Row& row : kRows) {
      // Fills a default-made country in place. The constructor with three arguments would ask for
      // this same table while it is still being built.
      Country& country = byCode[row.code];
      country.Name = row.name;
      country.LocalizedName = row.localizedName;
      country.Code = row.code;
    }
  }

  OrderedMap<std::string, Country> byCode;
};

}  // namespace

void Country::Describe(Description<Country>& d) {
  d.Field("name", &Country::Name);
  d.Field("localized_name", &Country::LocalizedName);
  d.Field("code", &Country::Code);
}

Country::Country(std::string name, std::string localizedName, std::string code)
    : Name(std::move(name)), LocalizedName(std::move(localizedName)), Code(std::move(code)) {
  // The members are already set here, so the table receives a complete copy under its code.
  if (!ProcessState<Table>().byCode.emplace(Code, *this).second) {
    throw std::invalid_argument("There is already a country with the code " + Code);
  }
}

const OrderedMap<std::string, Country>& Country::Countries() { return ProcessState<Table>().byCode; }

std::string Country::GetCurrentCulture() { return Device::CultureName(); }

Country Country::GetCurrentRegion() {
  const std::string culture = GetCurrentCulture();
  // The last dash counts, since a script may stand between language and region: "zh-Hans-CN" gives
  // "CN". A plain "en" has no dash and throws.
  const size_t dash = culture.rfind('-');
  if (dash == culture.npos) throw std::invalid_argument("The culture \"" + culture + "\" has no region.");

  Country region;
  region.Code = culture.substr(dash + 1);
  const Country* known = FindValue(Countries(), region.Code);
  return known ? *known : region;
}

}  // namespace Entities

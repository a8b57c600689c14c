// Stepping through an enumeration whose values are listed with BOOST_DESCRIBE_ENUM.
#pragma once

#include <algorithm>
#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <type_traits>
#include <vector>

namespace EnumExtensions {

// The next value in unsigned order; the first after the last, and for a value that is not declared.
template <class T>
requires std::is_enum_v<T> T Next(T value) {
  std::vector<T> values;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
      [&](auto entry) { values.push_back(entry.value); });
  std::ranges::sort(values, {}, [](T entry) { return static_cast<std::make_unsigned_t<T>>(entry); });
  const auto found = std::ranges::find(values, value);
  return values.end() - found > 1 ? found[1] : values.front();
}

}  // namespace EnumExtensions

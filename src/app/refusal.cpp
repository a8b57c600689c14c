/*
 * Writes the refusal to stderr as given, and flushes it before the box, which gets the line as
 * valid UTF-8.
 */
#include "app/refusal.h"

#include <fmt/format.h>

#include <cstdlib>

#include "base/text.h"
#include "host/platform/error_box.h"

namespace {

constexpr const char* kBoxTitle = "Deephaul cannot start";

}  // namespace

int RefuseStart(const std::string& line) {
  fmt::print(stderr, "deephaul: {}\n", line);
  std::fflush(stderr);
  if (ErrorBox::IsFitting()) ErrorBox::Show(kBoxTitle, Text::ToValidUtf8(line));
  return EXIT_FAILURE;
}

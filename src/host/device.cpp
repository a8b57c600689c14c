/*
 * Answers questions about the machine from three sources: SDL, the kernel's uname, and small files
 * under /sys and /etc. A source that gives nothing does not throw here but turns into a fallback
 * value, such as -1, 0, an empty string or another fact. Nothing is cached, so each call asks the
 * system again.
 */
#include "host/device.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>

#include <ctime>

#include "base/hashes.h"
#include "base/text.h"
#include "host/files.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

// A file that cannot be read gives the same empty string as a blank one, and callers test for that
// to choose their fallback.
std::string SystemFact(const char* file) { return Text::Trim(Files::Read(file).value_or("")); }

utsname Kernel() {
  // Zeroed first, so that the fields are empty strings if uname fails.
  utsname kernel{};
  uname(&kernel);
  return kernel;
}

}  // namespace

namespace Device {

float BatteryLevel() {
  // SDL reports -1 when it cannot tell the charge, and that passes through undivided; 57 becomes
  // 0.57.
  int percent = -1;
  SDL_GetPowerInfo(nullptr, &percent);
  return percent < 0 ? -1 : percent / 100.0f;
}

BatteryStatus CurrentBatteryStatus() {
  switch (SDL_GetPowerInfo(nullptr, nullptr)) {
    case SDL_POWERSTATE_ON_BATTERY: return BatteryStatus::Discharging;
    case SDL_POWERSTATE_CHARGING: return BatteryStatus::Charging;
    case SDL_POWERSTATE_CHARGED: return BatteryStatus::Full;
    default: return BatteryStatus::Unknown;
  }
}

std::string Model() {
  const std::string product = SystemFact("/sys/class/dmi/id/product_name");
  return product.empty() ? fmt::format("PC ({})", Kernel().machine) : product;
}

DeviceType Kind() { return DeviceType::Desktop; }

std::string UniqueIdentifier() {
  const std::string machine = SystemFact("/etc/machine-id");
  // The application's identifier is part of the digest, so a change to it changes the result as
  // much as another machine id does. The host name stands in only where there is no machine id.
  const auto digest = Md5(Application::Identifier() + (machine.empty() ? Kernel().nodename : machine));
  return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string OperatingSystem() {
  const utsname kernel = Kernel();
  return fmt::format("{} {} {}", kernel.sysname, kernel.release, kernel.machine);
}

int SystemMemorySize() { return SDL_GetSystemRAM(); }

int GraphicsMemorySize() {
  const auto bytes = Text::ParseLong(SystemFact("/sys/class/drm/card0/device/mem_info_vram_total"));
  // Bytes to megabytes: 8589934592 >> 20 is 8192. A missing file or text that is no number counts
  // as 0.
  return static_cast<int>(bytes.value_or(0) >> 20);
}

std::string TimeZoneName() {
  const std::time_t now = Time::UtcNow().ToUnixSeconds();
  std::tm local{};
  localtime_r(&now, &local);
  // The sign is printed separately, so the division works on a positive number: an offset of
  // -12600 seconds is 210 minutes and gives "-03:30".
  const long minutes = std::abs(local.tm_gmtoff) / 60;
  return fmt::format("(UTC{}{:02}:{:02}) {}", local.tm_gmtoff < 0 ? '-' : '+', minutes / 60, minutes % 60,
                     local.tm_zone ? local.tm_zone : "");
}

std::string CultureName() {
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> preferred(SDL_GetPreferredLocales(), SDL_free);
  if (!preferred || !preferred->language) return "";
  return preferred->country ? fmt::format("{}-{}", preferred->language, preferred->country) : preferred->language;
}

bool OpenUrl(const std::string& url) {
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    Log::Warning(fmt::format("Cannot open \"{}\": it is not a web address", url));
    return false;
  }
  Log::Info("Opening " + url);
  return Application::IsOnVirtualClock() || SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace Device

// What the machine says about itself, and the few things it does for the game outside the window.
#pragma once

#include <boost/describe.hpp>
#include <string>

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };
BOOST_DESCRIBE_ENUM(BatteryStatus, Unknown, Charging, Discharging, NotCharging, Full)

enum class DeviceType { Unknown, Handheld, Console, Desktop };
BOOST_DESCRIBE_ENUM(DeviceType, Unknown, Handheld, Console, Desktop)

namespace Device {

// From 0 to 1; -1 without a battery.
float BatteryLevel();
BatteryStatus CurrentBatteryStatus();

std::string Model();
DeviceType Kind();
// The same at every start on this machine. It is a digest that is of no use to another program.
std::string UniqueIdentifier();
std::string OperatingSystem();
// In megabytes; 0 when unknown.
int SystemMemorySize();
int GraphicsMemorySize();

// Such as "(UTC+01:00) CET".
std::string TimeZoneName();
// Such as "en-GB"; empty when the user has chosen no language.
std::string CultureName();

// Opens a web address in the system browser, and returns whether it did. Any other kind of address is
// refused, as is an empty one. On a virtual clock it only pretends.
bool OpenUrl(const std::string& url);

}  // namespace Device

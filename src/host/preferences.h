// Small local settings by key, kept in "preferences.json" under the data folder. Changes reach the
// file at Save() and when the application ends. A value of another type reads as the fallback.
#pragma once

#include <string>

namespace Preferences {

bool HasKey(const std::string& key);

int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = "");

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

void DeleteKey(const std::string& key);
void DeleteAll();

// A failure is logged, gives false and leaves the old file whole; the next save tries again.
bool Save();

}  // namespace Preferences

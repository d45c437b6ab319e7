/*
 * Forwards each call to whichever store is current at that moment and keeps no state of its own.
 * With no store open, even a read opens an in-memory one, so callers need no check first.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/PreferencesStore.h"

namespace engine {

// The default is also returned when the key holds another type; a float is not converted.
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return PreferencesStore::current().getInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int32_t value) { PreferencesStore::current().setInt(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return PreferencesStore::current().getFloat(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) { PreferencesStore::current().setFloat(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return PreferencesStore::current().getString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    PreferencesStore::current().setString(key, value);
}
bool Prefs::HasKey(std::string_view key) { return PreferencesStore::current().hasKey(key); }
void Prefs::DeleteKey(std::string_view key) { PreferencesStore::current().deleteKey(key); }
void Prefs::DeleteAll() { PreferencesStore::current().deleteAll(); }
// The result is dropped here, but a failed write stays queued in the store.
void Prefs::Save() { PreferencesStore::current().save(); }

}  // namespace engine

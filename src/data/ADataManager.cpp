/*
 * Maps typed values onto the engine's preference store. Callers pass bare keys and GetKey composes
 * the full one at each access, so a composed key must not be passed back in. Records and arrays
 * share _ReadJson, which tries the stored text, then the default text, through the parser it is
 * given.
 */
#include "data/ADataManager.h"

namespace Zolva {

std::string ADataManager::GetKey(const std::string& key) const {
    // With an empty prefix and version 1, "LEVEL" becomes "LEVEL1". Changing either makes values
    // already stored unreachable through this object.
    return _prefix + key + std::to_string(_version);
}

bool ADataManager::HasKey(const std::string& key) {
    return GetEngine().prefs().HasKey(GetKey(key));
}

void ADataManager::DeleteKey(const std::string& key) {
    GetEngine().prefs().DeleteKey(GetKey(key));
}

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) GetEngine().prefs().DeleteAll();
}

void ADataManager::ForceSave() {
    GetEngine().prefs().Save();
}

int ADataManager::GetInt(const std::string& key, int defaultValue) {
    return GetEngine().prefs().GetInt(GetKey(key), defaultValue);
}

void ADataManager::SetInt(const std::string& key, int value) {
    GetEngine().prefs().SetInt(GetKey(key), value);
}

bool ADataManager::GetBool(const std::string& key, bool defaultValue) {
    // The default travels as 1 or 0 as well; a stored 2 reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ADataManager::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

float ADataManager::GetFloat(const std::string& key, float defaultValue) {
    return GetEngine().prefs().GetFloat(GetKey(key), defaultValue);
}

void ADataManager::SetFloat(const std::string& key, float value) {
    GetEngine().prefs().SetFloat(GetKey(key), value);
}

std::string ADataManager::GetString(const std::string& key, const std::string& value) {
    return GetEngine().prefs().GetString(GetKey(key), value);
}

void ADataManager::SetString(const std::string& key, const std::string& value) {
    GetEngine().prefs().SetString(GetKey(key), value);
}

bool ADataManager::_ReadJson(const char* operation, const std::string& key, const std::string& value,
                             const std::function<bool(const std::string&, std::string*)>& parse) {
    std::string error;
    // Checked first so that an absent key is not reported as a damaged record.
    if (HasKey(key)) {
        std::string text = GetString(key, value);
        if (parse(text, &error)) return true;
        _BackUpDamaged(operation, key, text, error);
    }
    // An empty default is not parsed: false tells GetObject or GetArray to return an empty value.
    if (value.empty()) return false;
    if (parse(value, &error)) return true;
    GetLog().Error(std::string("ADataManager : ") + operation + " : the default text for key '" +
                   GetKey(key) + "' cannot be read (" + error + ")");
    return false;
}

void ADataManager::_BackUpDamaged(const char* operation, const std::string& key, const std::string& text,
                                  const std::string& error) {
    // The bare key gets the suffix, and SetString then adds prefix and version: "A" is backed up
    // under "A_BACKUP1" with no prefix and version 1.
    const std::string backupKey = key + BACKUP_SUFFIX;
    SetString(backupKey, text);
    GetLog().Error(std::string("ADataManager : ") + operation + " : the record under key '" + GetKey(key) +
                   "' is damaged (" + error + "); kept it under '" + GetKey(backupKey) +
                   "' and read the default");
}

}  // namespace Zolva

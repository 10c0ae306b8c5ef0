/*
 * Gives the saved values their keys, defaults and limits on top of the keyed store, and serves the
 * power catalogue. Getters read the store at each call, so no saved value is cached here. Awake
 * registers this object as the data manager, then loads the catalogue. Save, pause and quit only
 * raise onSave; the writing is left to its listeners.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <limits>

namespace Zolva {

void DataManager::Awake() {
    ZolvaBehaviour::Awake();
    SetDataManager(this);
    _LoadPowerCatalogue();
}

void DataManager::_LoadPowerCatalogue() {
    // Entries already present win: the asset is not merged into them.
    if (!powerDataDictionnary.empty()) return;
    engine::Resources& resources = GetEngine().resources;
    // Without the catalogue type or file (unit tests, tools) the dictionary stays as the scene left it.
    if (!resources.HasDataType(PowerCatalogue::kTypeName)) return;
    // The folder is listed first, so an absent catalogue ends here without a load being tried.
    std::vector<std::string> files = resources.List("Powers", {".json"});
    if (std::find(files.begin(), files.end(), PowerCatalogue::kPath) == files.end()) return;
    if (auto* catalogue = resources.Load<PowerCatalogue>(PowerCatalogue::kPath))
        powerDataDictionnary = catalogue->powerDataDictionnary;
}

// The result points into the dictionary, so it must not be kept across a change to it.
const PowerData* DataManager::GetPowerData(SStats::Power power) {
    auto it = powerDataDictionnary.find(power);
    if (it != powerDataDictionnary.end()) return &it->second;
    GetLog().Error("DataManager : the power catalogue has no entry for power " +
                   std::to_string(static_cast<int>(power)));
    return nullptr;
}

// Only going to the background saves; coming back does nothing.
void DataManager::OnApplicationPause(bool paused) {
    if (paused) onSave.Invoke();
}

void DataManager::OnApplicationQuit() {
    // Listeners run before the base class handles the quit.
    onSave.Invoke();
    ZolvaBehaviour::OnApplicationQuit();
}

void DataManager::Save() {
    onSave.Invoke();
}

int DataManager::GetLevel() {
    int level = GetInt(LEVEL, DEFAULT_LEVEL);
    if (level >= DEFAULT_LEVEL) return level;
    // A damaged store: play from the first level, and store it so the warning comes once.
    GetLog().Warning("DataManager : GetLevel : the stored level " + std::to_string(level) + " (key " +
                     GetKey(LEVEL) + ") is below 1; it is read as 1");
    SetInt(LEVEL, DEFAULT_LEVEL);
    return DEFAULT_LEVEL;
}

// The level stops at the largest int rather than wrapping round to a negative one.
int DataManager::NextLevel() {
    int level = GetLevel();
    // Tested before the addition, since overflowing a signed int is undefined.
    if (level == std::numeric_limits<int>::max()) {
        GetLog().Warning("DataManager : NextLevel : the level is already the highest (" + std::to_string(level) +
                         "); it stays there");
        return level;
    }
    SetInt(LEVEL, level + 1);
    return level + 1;
}

int DataManager::PrevLevel() {
    // From level 5 this stores 4; from level 1, max(0, 1) stores 1 again.
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

std::string DataManager::GetPseudo() {
    return GetString(PSEUDO, "Player");
}

void DataManager::SetPseudo(const std::string& pseudo) {
    SetString(PSEUDO, pseudo);
}

bool DataManager::HasUnlockedPower() {
    return GetBool(HAS_UNLOCKED_ONE_POWER, false);
}

void DataManager::SetHasUnlockedPower(bool value) {
    SetBool(HAS_UNLOCKED_ONE_POWER, value);
}

int DataManager::GetNumCharacter() {
    // -1 means that no number was saved, as 0 is a character's number.
    return GetInt(NUMCHARACTER, -1);
}

void DataManager::SetNumCharacter(int num) {
    SetInt(NUMCHARACTER, num);
}

void DataManager::UnlockNumCharacter(int num) {
    // Character 2 uses "NUMCHARACTER2", stored as "NUMCHARACTER21" once the version is added,
    // apart from the current character's "NUMCHARACTER1".
    SetInt(NUMCHARACTER + std::to_string(num), 1);
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // Comes before the read so that character 0 counts as unlocked even in an empty store; this
    // query therefore also writes.
    UnlockNumCharacter(0);
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

std::string DataManager::_ComputeEquippedPartSaveName(SpinnerPartType type) const {
    // A type with no registered name falls back to its number. For one named Core the key is
    // "NUMCHARACTERCore_", stored as "NUMCHARACTERCore_1".
    const std::string* name = engine::EnumNames<SpinnerPartType>::Get()->NameOf(static_cast<int>(type));
    return EQUIPED_PART_ + (name ? *name : std::to_string(static_cast<int>(type))) + "_";
}

void DataManager::SetLastEquipedPart(SpinnerPartType type, SStats::Power power) {
    // The power is saved by its number, so renumbering SStats::Power would change what existing
    // saves mean.
    SetInt(_ComputeEquippedPartSaveName(type), static_cast<int>(power));
}

SStats::Power DataManager::GetLastEquipedPart(SpinnerPartType type) {
    return static_cast<SStats::Power>(
        GetInt(_ComputeEquippedPartSaveName(type), static_cast<int>(SStats::Power::None)));
}

void DataManager::SaveSpinnerInventory(SpinnerInventoryData data) {
    SetObject(SPINNERINVENTORY, std::move(data));
}

DataManager::SpinnerInventoryData DataManager::GetSpinnerInventoryData() {
    if (!HasKey(SPINNERINVENTORY)) return {};
    // The empty default text makes a damaged record come back with no list as well, after its text
    // has been backed up.
    return GetObject<SpinnerInventoryData>(SPINNERINVENTORY, "");
}

}  // namespace Zolva

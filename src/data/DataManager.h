// The game's own keyed store: level, equipped parts, the power unlock flag, the player's name,
// character unlocks and the spinner inventory record; the power catalogue authored in content;
// and onSave, which asks every persistent component to write its state at pause and quit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ADataManager.h"
#include "engine/core/Event.h"
#include "spinner/PowerData.h"
#include "spinner/SStats.h"

namespace Zolva {

class DataManager : public ADataManager {
public:
    ENGINE_COMPONENT(DataManager)

    struct SpinnerInventoryData {
        std::optional<std::vector<int>> tierList;  // absent: no list ({"tierList":null})
        void Reflect(engine::Reflector& r) { r("tierList", tierList); }
    };

    static constexpr const char* LEVEL = "LEVEL";
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* HAS_UNLOCKED_ONE_POWER = "HAS_UNLOCKED_ONE_POWER";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    // The equipped-part keys share their first letters with the character keys; they never
    // collide, as a part type name is letters and a character number digits.
    static constexpr const char* EQUIPED_PART_ = "NUMCHARACTER";
    static constexpr const char* SPINNERINVENTORY = "SPINNERINVENTORY";

    DataManager() : ADataManager("", 1) {}

    void Reflect(engine::Reflector& r) override { r("powerDataDictionnary", powerDataDictionnary); }

    // The stored level; a damaged one below 1 is read (and stored again) as 1, with a warning.
    int GetLevel();
    // Stores and returns the level after the current one (no upper bound).
    int NextLevel();
    // Stores and returns the level before the current one, never below DEFAULT_LEVEL.
    int PrevLevel();

    std::string GetPseudo();
    void SetPseudo(const std::string& pseudo);

    bool HasUnlockedPower();
    void SetHasUnlockedPower(bool value);

    int GetNumCharacter();
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Character 0 is marked unlocked on every call, whatever `num` is.
    bool IsUnlockNumCharacter(int num);

    void SetLastEquipedPart(SpinnerPartType type, SStats::Power power);
    // Power::None when nothing was saved for `type`.
    SStats::Power GetLastEquipedPart(SpinnerPartType type);
    // EQUIPED_PART_ + the type's name + "_" (the key composition adds the version).
    std::string _ComputeEquippedPartSaveName(SpinnerPartType type) const;

    void SaveSpinnerInventory(SpinnerInventoryData data);
    // A record with no list when none was saved.
    SpinnerInventoryData GetSpinnerInventoryData();

    // Raises onSave.
    void Save();

    // The catalogue entry of `power`, or nullptr (logged) when the catalogue has none.
    const PowerData* GetPowerData(SStats::Power power);

    PowerDataDictionnary powerDataDictionnary;
    engine::Event<> onSave;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Fills an empty catalogue from the authored catalogue asset, when there is one.
    void _LoadPowerCatalogue();
};

}  // namespace Zolva

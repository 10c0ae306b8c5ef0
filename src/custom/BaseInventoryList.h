// An ordered, persistent collection of owned elements (the player's cores and tips): kept in the
// data store as {"listElementsOwned":[...]}, written after every change and whenever the store
// asks for a save, and announcing additions and removals through events.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "util/ZolvaEnumExtensions.h"

namespace Zolva {

// The stored form of a collection.
template <class T>
struct DataBaseInventory {
    std::optional<std::vector<T>> listElementsOwned;  // absent: no list ({"listElementsOwned":null})
    void Reflect(engine::Reflector& r) { r("listElementsOwned", listElementsOwned); }
};

// An Object so that listeners it subscribes die with it and others can hold a Ref to it.
template <class T>
class BaseInventoryList : public engine::Object {
public:
    engine::Event<T> onAddElement;
    engine::Event<T> onBeforeRemoveElement;  // with the element about to be removed
    engine::Event<T> onRemoveElement;        // with the element just removed and saved

    // Subscribes to the store's save request and loads the stored collection at once; the data
    // store must be registered before.
    BaseInventoryList(Game* game, std::string dataSaveKey)
        : _game(game), _dataSaveKey(std::move(dataSaveKey)) {
        if (ZolvaBehaviour::DATAMANAGER != nullptr)
            ZolvaBehaviour::DATAMANAGER->onSave.AddListener(*this, [this] {
                if (!_keepStoredText) SaveInventory(_dataSaveKey);
            });
        _LoadInventory(_dataSaveKey);
    }

    // The live list (empty when there is none); callers read it, they do not change it.
    const std::vector<T>& listElements() const {
        static const std::vector<T> kNone;
        return _listElements ? *_listElements : kNone;
    }
    bool hasList() const { return _listElements.has_value(); }
    const std::string& dataSaveKey() const { return _dataSaveKey; }

    // Whether the store holds a record of this collection with at least one element (the store,
    // not the live list).
    bool hasASave() const { return HasASave(); }
    bool HasASave() const {
        std::optional<std::vector<T>> stored = _GetSave(_dataSaveKey).listElementsOwned;
        return stored && !stored->empty();
    }

    // Appends `nb` copies (none when `nb` is 0 or less), raising onAddElement after each, then
    // saves once, also when nothing was appended.
    virtual void AddElement(T elementToAdd, int nb) {
        if (!_listElements) _listElements.emplace();
        for (int i = 0; i < nb; ++i) {
            _listElements->push_back(elementToAdd);
            onAddElement.Invoke(elementToAdd);
        }
        if (nb > 0) _keepStoredText = false;
        if (!_keepStoredText) SaveInventory(_dataSaveKey);
    }

    // A first-run element: added as AddElement does, but a stored text that could not be read
    // fully stays in the store until the player's collection really changes.
    void AddSeed(T element) {
        if (!_keepStoredText) {
            AddElement(element, 1);
            return;
        }
        if (!_listElements) _listElements.emplace();
        _listElements->push_back(element);
        onAddElement.Invoke(element);
    }

    // Removes the first element equal to `elementToRemove` and saves at once; false when there is
    // none (nothing changes, no event).
    bool RemoveEgg(T elementToRemove) {
        if (!_listElements) {
            _LogError(_ClassName() + " : That's weird. The element was in your inventory ?");
            return false;
        }
        auto it = std::find(_listElements->begin(), _listElements->end(), elementToRemove);
        if (it == _listElements->end()) return false;
        onBeforeRemoveElement.Invoke(*it);
        // The listeners may have looked at the list; find the element again.
        it = std::find(_listElements->begin(), _listElements->end(), elementToRemove);
        if (it != _listElements->end()) _listElements->erase(it);
        _keepStoredText = false;
        SaveInventory(_dataSaveKey);
        onRemoveElement.Invoke(elementToRemove);
        return true;
    }

    virtual void SaveInventory(const std::string& saveKey) {
        if (ZolvaBehaviour::DATAMANAGER == nullptr) {
            _LogError(_ClassName() + " : SaveInventory has no data manager; '" + saveKey + "' is not saved");
            return;
        }
        DataBaseInventory<T> record{_listElements};
        ZolvaBehaviour::DATAMANAGER->SetObject(saveKey, record);
    }

    virtual bool CheckIfOwn(T elementToCheck) const {
        const std::vector<T>& list = listElements();
        return std::find(list.begin(), list.end(), elementToCheck) != list.end();
    }

    // A hook for subclasses.
    virtual void Init() {}

protected:
    // The live list becomes the stored one (or a new empty one). Elements the game does not know
    // are dropped and logged; a stored text that was damaged or named such elements is left in the
    // store until the collection changes.
    virtual void _LoadInventory(const std::string& saveKey) {
        std::optional<std::vector<T>> stored = _GetSave(saveKey).listElementsOwned;
        _listElements = stored ? std::move(*stored) : std::vector<T>{};
        _DropUnknown(saveKey);
        _PrintInventory();
    }

    // The stored record, or one with no list when there is none or it cannot be read (the store
    // logs a damaged text and keeps a copy of it).
    DataBaseInventory<T> _GetSave(const std::string& saveKey) const {
        DataManager* data = ZolvaBehaviour::DATAMANAGER.Get();
        if (!data || !data->HasKey(saveKey)) return {};
        DataBaseInventory<T> record = data->GetObject<DataBaseInventory<T>>(saveKey, "");
        if (!record.listElementsOwned && _IsDamaged(*data, saveKey)) _keepStoredText = true;
        return record;
    }

    // The class name the collection's messages start with.
    virtual std::string _ClassName() const { return "BaseInventoryList"; }

    virtual void _PrintInventory() {
        if (!_listElements) _LogInfo("Egg inventory is empty");
    }

    engine::Ref<Game> _game;  // kept for subclasses
    std::string _dataSaveKey;
    std::optional<std::vector<T>> _listElements;

private:
    // The game's log, reached through the data store or the game (a plain class has none).
    void _Write(engine::LogLevel level, const std::string& text) const {
        ZolvaBehaviour* owner = ZolvaBehaviour::DATAMANAGER.Get();
        if (!owner) owner = _game.Get();
        if (owner) owner->GetLog().Write(level, text);
    }
    void _LogError(const std::string& text) const { _Write(engine::LogLevel::Error, text); }
    void _LogInfo(const std::string& text) const { _Write(engine::LogLevel::Info, text); }

    static bool _IsDamaged(DataManager& data, const std::string& saveKey) {
        DataBaseInventory<T> probe;
        return !engine::FromJson(data.GetString(saveKey, ""), probe);
    }

    void _DropUnknown(const std::string& saveKey) {
        const engine::EnumInfo* info = engine::EnumNames<T>::Get();
        if (!info) return;
        std::vector<T>& list = *_listElements;
        for (auto it = list.begin(); it != list.end();) {
            if (info->NameOf(static_cast<int>(*it))) {
                ++it;
                continue;
            }
            _LogError(_ClassName() + " : the record under key '" +
                      ZolvaBehaviour::DATAMANAGER->GetKey(saveKey) + "' names an unknown " + info->typeName +
                      " " + std::to_string(static_cast<int>(*it)) +
                      "; it is left out, and the stored text is kept until the collection changes");
            it = list.erase(it);
            _keepStoredText = true;
        }
    }

    // True while the stored text holds more than the live list could read: saves that are not
    // caused by a change leave it alone.
    mutable bool _keepStoredText = false;
};

}  // namespace Zolva

// The engine's key-value preference store: one flat namespace of string keys, each holding an int,
// a float or a string. Everything that survives a restart of the game goes through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Trouble of a durable store, for the player to be told (once) and for the log.
struct StoreHealth {
    bool unreadable = false;  // the saved file could not be read: kept aside as `keptAs`, a new one begun
    bool unsaved = false;     // writes cannot reach the file: progress lives in memory for the session
    std::string keptAs;       // where the unreadable file now is; may be empty
    std::string reason;       // what went wrong, in a few words
};

// A key holds exactly one kind of value at a time: writing an int under a key that holds a string
// replaces the string. Reading a key as another kind than the one it holds returns the caller's
// default, exactly as reading an absent key does.
//
// Writes are grouped per frame: EndFrame() commits the frame's writes together, Save() commits at
// once and makes them durable (called at save, pause and quit). Reads always see every earlier
// write, committed or not.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // Ints are kept as 64-bit integers: GetInt reads one clamped to 32 bits (the SQLite store warns),
    // GetLong reads any, so a value first stored with SetInt reads the same through both.
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual int64_t GetLong(const std::string& key, int64_t def) = 0;
    virtual void SetLong(const std::string& key, int64_t value) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // True when the key holds a value of any kind.
    virtual bool HasKey(const std::string& key) = 0;
    // Removing an absent key does nothing.
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every pending write now and makes it durable.
    virtual void Save() = 0;
    // Commits the writes made during the frame that ends.
    virtual void EndFrame() = 0;

    // Every stored key, sorted bytewise; for state dumps and tests.
    virtual std::vector<std::string> Keys() const = 0;

    // Goes up with every write and delete: a reader may keep a value it read until this moves.
    unsigned long revision() const { return _revision; }

    // Read every frame by the game's notice: no copy. A store in memory never has trouble.
    virtual const StoreHealth& Health() const {
        static const StoreHealth kFine;
        return kFine;
    }

protected:
    void Touch() { ++_revision; }

private:
    unsigned long _revision = 0;
};

}  // namespace engine

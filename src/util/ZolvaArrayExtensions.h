// Shuffling and filtering of lists. A shuffle makes its own generator each call: seeded from
// the engine's generator when one is given (so a seeded run repeats), else from the device.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Zolva {

class ZolvaArrayExtensions {
public:
    // Shuffles in place (each order equally likely) and returns `that`.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& that) {
        std::random_device device;
        return _Shuffle(that, std::mt19937(device()));
    }
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& that, engine::Random& seedFrom) {
        return _Shuffle(that, std::mt19937(seedFrom.Next()));
    }

    // A shuffled copy; `that` is left as it was.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& that) {
        std::vector<T> copy = that;
        RandomSelf(copy);
        return copy;
    }
    template <class T>
    static std::vector<T> Random(const std::vector<T>& that, engine::Random& seedFrom) {
        std::vector<T> copy = that;
        RandomSelf(copy, seedFrom);
        return copy;
    }

    // A copy without element `index`, order kept. An index out of range gives an unchanged
    // copy and, when a log is given, an error.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& that, int index, engine::Log* log = nullptr) {
        std::vector<T> out = that;
        if (index < 0 || static_cast<size_t>(index) >= out.size()) {
            if (log)
                log->Error("ZolvaArrayExtensions : RemoveAt index " + std::to_string(index) +
                           " is outside a list of " + std::to_string(out.size()));
            return out;
        }
        out.erase(out.begin() + index);
        return out;
    }

    // The elements whose component is alive and enabled, order kept (raw pointers or Refs).
    template <class T>
    static std::vector<T> RemoveDisable(const std::vector<T>& that) {
        std::vector<T> out;
        for (const T& element : that) {
            const auto* component = _Target(element);
            if (component && component->enabled()) out.push_back(element);
        }
        return out;
    }

private:
    template <class T>
    static std::vector<T>& _Shuffle(std::vector<T>& that, std::mt19937 generator) {
        for (size_t i = that.size(); i-- > 1;) {
            std::uniform_int_distribution<size_t> pick(0, i);
            size_t k = pick(generator);
            using std::swap;
            swap(that[i], that[k]);
        }
        return that;
    }

    template <class C>
    static const C* _Target(C* pointer) {
        return pointer;
    }
    template <class C>
    static const C* _Target(const engine::Ref<C>& ref) {
        return ref.Get();
    }
};

}  // namespace Zolva

// The two-level list that holds both the grid's cells and their saved image: rows of
// ListSerializable<T>, where the cell (x, y) is listArrays[y].listCells[x].
#pragma once

#include <vector>

#include "engine/scene/Reflector.h"

namespace Zolva {

template <class T>
class ListSerializable {
public:
    std::vector<T> listCells;

    int Count() const { return static_cast<int>(listCells.size()); }
    T& operator[](int i) { return listCells[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return listCells[static_cast<size_t>(i)]; }
    void Clear() { listCells.clear(); }
    void Add(T value) { listCells.push_back(std::move(value)); }

    void Reflect(engine::Reflector& r) { r("listCells", listCells); }
};

template <class T>
class Matrix2D {
public:
    std::vector<ListSerializable<T>> listArrays;

    // Number of rows.
    int Count() const { return static_cast<int>(listArrays.size()); }
    ListSerializable<T>& operator[](int x) { return listArrays[static_cast<size_t>(x)]; }
    const ListSerializable<T>& operator[](int x) const { return listArrays[static_cast<size_t>(x)]; }
    // Element y of row x.
    T& At(int x, int y) { return listArrays[static_cast<size_t>(x)][y]; }
    void Add(ListSerializable<T> row) { listArrays.push_back(std::move(row)); }
    // Empties every row but keeps the rows themselves.
    void Clear() {
        for (auto& row : listArrays) row.Clear();
    }

    void Reflect(engine::Reflector& r) { r("listArrays", listArrays); }
};

}  // namespace Zolva

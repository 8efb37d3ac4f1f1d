// A rectangular grid of tiles of any record type, stored row by row in one array:
// the cell (x, y) is element x + y * Width. Lookups outside the grid never fail:
// reads return a copy of DefaultTile (in OutsideTile) and writes to it are lost.
// A direction may wrap around, bringing coordinates back into the grid.
//
// T must be default-constructible and copyable; a default T is "a new tile of type 0".
#pragma once

#include "core/Log.h"

#include <cstdint>
#include <memory>
#include <new>

namespace Brellik::Gamebase
{
// A grid of tiles of type T (see the top of this file).
template <class T> class TileLayer2D
{
public:
    TileLayer2D() = default;
    TileLayer2D(const TileLayer2D&) = delete;
    TileLayer2D& operator=(const TileLayer2D&) = delete;
    virtual ~TileLayer2D() = default;

    // Frees the old array and allocates width x height cells filled with DefaultTile.
    // A size below 1 (or one whose cell count does not fit 32 bits) leaves no array.
    virtual void Create(int32_t width, int32_t height)
    {
        Tiles.reset();
        Width = 0;
        Height = 0;
        if (width < 1 || height < 1)
            return;
        Tiles = Allocate(width, height);
        if (!Tiles)
            return;
        Width = width;
        Height = height;
        Fill(DefaultTile);
    }

    // Copies the tile into every cell (nothing without an array).
    virtual void Fill(const T& tile)
    {
        if (!Tiles)
            return;
        const int64_t count = CellCount();
        for (int64_t i = 0; i < count; ++i)
            Tiles[i] = tile;
    }

    // Sets the cell's tile; nothing outside the grid.
    virtual void SetTile(int32_t x, int32_t y, const T& tile)
    {
        if (T* cell = Cell(x, y))
            *cell = tile;
    }

    // The cell's tile; outside the grid a copy of DefaultTile.
    virtual const T& Tile(int32_t x, int32_t y) const
    {
        if (const T* cell = Cell(x, y))
            return *cell;
        OutsideTile = DefaultTile;
        return OutsideTile;
    }

    // The same, writable; writes outside the grid go to a scratch copy and are lost.
    virtual T& Tile(int32_t x, int32_t y)
    {
        if (T* cell = Cell(x, y))
            return *cell;
        OutsideTile = DefaultTile;
        return OutsideTile;
    }

    // Keeps the overlapping region at the same coordinates; new cells get DefaultTile.
    // Nothing when either size is below 1 or the size does not change.
    virtual void Resize(int32_t width, int32_t height)
    {
        if (width < 1 || height < 1 || (width == Width && height == Height))
            return;
        std::unique_ptr<T[]> fresh = Allocate(width, height);
        if (!fresh)
            return;
        const int64_t count = static_cast<int64_t>(width) * height;
        for (int64_t i = 0; i < count; ++i)
            fresh[i] = DefaultTile;
        if (Tiles)
        {
            const int32_t keepWidth = width < Width ? width : Width;
            const int32_t keepHeight = height < Height ? height : Height;
            for (int32_t y = 0; y < keepHeight; ++y)
                for (int32_t x = 0; x < keepWidth; ++x)
                    fresh[x + static_cast<int64_t>(y) * width] = Tiles[x + static_cast<int64_t>(y) * Width];
        }
        Tiles = std::move(fresh);
        Width = width;
        Height = height;
    }

    // The tile of new cells and of reads outside the grid.
    virtual void SetDefaultTile(const T& tile)
    {
        DefaultTile = tile;
        OutsideTile = tile;
    }

    // The cell, or null outside the grid (after wrapping) or without an array.
    T* Cell(int32_t x, int32_t y) { return Inside(x, y) ? &Tiles[x + static_cast<int64_t>(y) * Width] : nullptr; }
    // The same, read-only.
    const T* Cell(int32_t x, int32_t y) const
    {
        return Inside(x, y) ? &Tiles[x + static_cast<int64_t>(y) * Width] : nullptr;
    }

    // Brings coordinates into the grid in the wrapping directions; true when the
    // result lies inside the grid.
    bool Inside(int32_t& x, int32_t& y) const
    {
        if (!Tiles || Width <= 0 || Height <= 0)
            return false;
        if (WrapX)
            x = Wrap(x, Width);
        if (WrapY)
            y = Wrap(y, Height);
        return x >= 0 && y >= 0 && x < Width && y < Height;
    }

    // Width * Height, 0 without an array.
    int64_t CellCount() const { return Tiles ? static_cast<int64_t>(Width) * Height : 0; }

    T DefaultTile{}; // the tile of new cells and of reads outside the grid
    // Scratch copy of DefaultTile handed out for lookups outside the grid.
    mutable T OutsideTile{};
    int32_t Width = 0;          // cells across
    int32_t Height = 0;         // cells down
    bool WrapX = false;         // columns wrap around
    bool WrapY = false;         // rows wrap around
    std::unique_ptr<T[]> Tiles; // the cells, row by row; null without an array

private:
    static int32_t Wrap(int32_t value, int32_t size)
    {
        int32_t r = value % size;
        return r < 0 ? r + size : r;
    }

    static std::unique_ptr<T[]> Allocate(int32_t width, int32_t height)
    {
        const int64_t count = static_cast<int64_t>(width) * height;
        if (count > INT32_MAX)
        {
            LogError("TileLayer2D::Create Size %dx%d too large", width, height);
            return nullptr;
        }
        std::unique_ptr<T[]> cells(new (std::nothrow) T[static_cast<size_t>(count)]);
        if (!cells)
            LogError("TileLayer2D::Create Out of memory for %dx%d tiles", width, height);
        return cells;
    }
};
} // namespace Brellik::Gamebase

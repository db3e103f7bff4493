#pragma once
// One cell of a scrollable preview: its place in the row and what it shows.
namespace game {

class IUnlockable;

class CellData {
public:
    // The cell's place in the row, from 0.
    int Index = 0;
    // How many cells the row holds.
    int MaxCount = 0;
    // What the cell shows (a skin group on the skin screen); the catalogue owns it.
    IUnlockable* Unlockable = nullptr;
};

} // namespace game

#pragma once

#include "Classes/CBaseData.h"

// Holds the game's one key-value store; Global owns it (Global::GetGameData).
class CGameData {
public:
    // The store; lives as long as this object.
    CBaseData* GetBaseData();
    // Empties the store; it stays usable.
    void ClearBaseData();
    // Empties the store, as ClearBaseData.
    void Destroy();

private:
    CBaseData m_baseData;
};

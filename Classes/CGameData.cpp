/*
 * Gives access to one key-value store and empties it.
 */
#include "Classes/CGameData.h"

CBaseData* CGameData::GetBaseData() { return &m_baseData; }

void CGameData::ClearBaseData() { m_baseData.clear(); }

void CGameData::Destroy() { ClearBaseData(); }

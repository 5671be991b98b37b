/*
 * Copies connection events: Clone() returns a new event for the caller to own, assignment leaves
 * the type alone.
 */
#include "Classes/network/CNetWorkBaseEvent.h"

CNetWorkBaseEvent& CNetWorkBaseEvent::operator=(const CNetWorkBaseEvent& other) {
    m_netCode = other.m_netCode;
    m_errName = other.m_errName;
    m_originalData = other.m_originalData;
    m_errReason = other.m_errReason;
    return *this;
}

CNetWorkBaseEvent* CNetWorkBaseEvent::Clone() const { return new CNetWorkBaseEvent(*this); }

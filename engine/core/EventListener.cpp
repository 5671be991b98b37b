/*
 * Keeps the listener id, under which the dispatcher files the listener.
 */
#include "engine/core/EventListener.h"

#include <utility>

namespace eng {

EventListener::EventListener(ListenerID listenerID) : m_listenerID(std::move(listenerID)) {}

} // namespace eng

/*
 * Two maps mirror each other, so a handler finds its index and an index its handler without a
 * search.
 */
#include "Classes/CallFunManager.h"

std::map<int, int> CallFunManager::s_indexToHandler;
std::map<int, int> CallFunManager::s_handlerToIndex;
int CallFunManager::s_lastIndex = 0;

namespace {
int Lookup(const std::map<int, int>& map, int key) {
    auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}
} // namespace

int CallFunManager::setFunction(int handler) {
    if (int index = Lookup(s_handlerToIndex, handler)) return index;
    // Incrementing before use makes the first index 1, which leaves 0 free as Lookup's answer for
    // an absent key.
    ++s_lastIndex;
    s_indexToHandler[s_lastIndex] = handler;
    s_handlerToIndex[handler] = s_lastIndex;
    return s_lastIndex;
}

int CallFunManager::getFunction(int index) { return Lookup(s_indexToHandler, index); }

int CallFunManager::getIndex(int handler) { return Lookup(s_handlerToIndex, handler); }

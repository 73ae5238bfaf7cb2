/*
 * Templates that edit a caller's vector in place: moves to the front, random picks and sorts. The
 * random ones draw an index with the list's size as upper bound, so they rely on Random::Range
 * leaving that bound out for integers. On an empty list they return a default value or 0 without
 * drawing.
 */
#pragma once
// List helpers shared by the score history and the cross-promotion picks.
#include <algorithm>
#include <vector>

#include "platform/core/Random.h"

namespace jk::ListExtension {

template <class T> void AddToFront(std::vector<T>& list, T item) { list.insert(list.begin(), std::move(item)); }

template <class T> void MoveItemAtIndexToFront(std::vector<T>& list, int index) {
  if (index <= 0 || index >= static_cast<int>(list.size())) return;
  // The item is moved out before the erase destroys its slot; index 2 of a, b, c gives c, a, b.
  T item = std::move(list[static_cast<size_t>(index)]);
  list.erase(list.begin() + index);
  list.insert(list.begin(), std::move(item));
}

// The caller checks the count first.
template <class T> void RemoveAtEnd(std::vector<T>& list) { list.pop_back(); }

template <class T> T GetRandomItem(const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

template <class T> T GetAndRemoveRandomItem(std::vector<T>& list) {
  if (list.empty()) return T{};
  int i = Random::Range(0, static_cast<int>(list.size()));
  T item = std::move(list[static_cast<size_t>(i)]);
  list.erase(list.begin() + i);
  return item;
}

template <class T> int GetIndexOfRemovedRandomItem(std::vector<T>& list) {
  // 0 also means that the first item was removed, so check the size beforehand to tell them apart.
  if (list.empty()) return 0;
  int i = Random::Range(0, static_cast<int>(list.size()));
  list.erase(list.begin() + i);
  return i;
}

template <class T> T GetAndReplaceRandomItem(std::vector<T>& list, T itemToReplace) {
  if (list.empty()) return T{};
  // The replacement takes the drawn item's slot, so length and order hold; with an empty list it
  // is dropped.
  auto& slot = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
  T item = std::move(slot);
  slot = std::move(itemToReplace);
  return item;
}

// Ascending then reversed, so equal values end up in reverse of their ascending order.
template <class T> void SortHighestToLowest(std::vector<T>& list) {
  std::stable_sort(list.begin(), list.end());
  std::reverse(list.begin(), list.end());
}

template <class T> void SortLowestToHighest(std::vector<T>& list) { std::stable_sort(list.begin(), list.end()); }

}  // namespace jk::ListExtension

// A growable one-dimensional list of texts, indexed from 1.
#pragma once

#include <vector>

#include "runtime/text.h"

class TextList {
  public:
    TextList() = default;
    TextList(std::initializer_list<Text> items) : items_(items) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // 1-based access; an index outside the list is a programming error.
    const Text& at(int index) const { return items_.at(static_cast<std::size_t>(index - 1)); }
    Text& at(int index) { return items_.at(static_cast<std::size_t>(index - 1)); }
    void append(Text item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    friend bool operator==(const TextList&, const TextList&) = default;

  private:
    std::vector<Text> items_;
};

// A list of at most N values held in place, so that the constant tables built of such lists can be
// constexpr data.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

namespace pinfall {

template <typename T, std::size_t N>
class ShortList {
  public:
    constexpr ShortList() = default;
    constexpr ShortList(std::initializer_list<T> values) {
        for (const T& value : values) push_back(value);
    }

    // More than N values is a fault of a table: it stops the build of a constexpr table, and the
    // program anywhere else.
    constexpr void push_back(const T& value) {
        if (size_ == N) std::abort();
        items_[size_++] = value;
    }
    constexpr void clear() { size_ = 0; }

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr T& operator[](std::size_t index) { return items_[index]; }
    constexpr const T& operator[](std::size_t index) const { return items_[index]; }
    constexpr const T* begin() const { return items_.data(); }
    constexpr const T* end() const { return items_.data() + size_; }

    constexpr bool operator==(const ShortList& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

  private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

}  // namespace pinfall

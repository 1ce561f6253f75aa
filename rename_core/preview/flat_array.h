// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace quillot {

// An array of plain values grown in place. realloc hands a large block's
// pages on to the larger range without copying them (mremap, on Linux),
// and lets go of the room to spare the same way; a vector copies every
// value into fresh memory at each doubling, and a million names fault each
// page in twice more, once to grow and once to shrink to fit.
template <typename Value>
class Flat_array {
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    Flat_array() = default;
    Flat_array(const Flat_array& other) { Append(other.values_, other.size_); }
    Flat_array(Flat_array&& other) noexcept
        : values_(std::exchange(other.values_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {}
    Flat_array& operator=(Flat_array other) noexcept
    {
        std::swap(values_, other.values_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~Flat_array() { std::free(values_); }

    void push_back(Value value)
    {
        if (size_ == capacity_)
            Reallocate(std::max<std::size_t>(16, capacity_ * 2));
        values_[size_++] = value;
    }
    void Append(const Value* values, std::size_t count)
    {
        if (count == 0)
            return;
        if (size_ + count > capacity_)
            Reallocate(std::max(size_ + count, capacity_ * 2));
        std::memcpy(values_ + size_, values, count * sizeof(Value));
        size_ += count;
    }
    void Shrink_to_fit() { Reallocate(size_); }

    std::size_t size() const { return size_; }
    const Value* data() const { return values_; }
    Value operator[](std::size_t index) const { return values_[index]; }

private:
    void Reallocate(std::size_t capacity)
    {
        if (capacity == 0) {
            std::free(values_);
            values_ = nullptr;
        } else {
            void* moved = std::realloc(values_, capacity * sizeof(Value));
            if (!moved)
                throw std::bad_alloc();
            values_ = static_cast<Value*>(moved);
        }
        capacity_ = capacity;
    }

    Value* values_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quillot

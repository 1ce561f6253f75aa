// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rename_order.h"

#include <algorithm>

namespace quillot {

namespace {

enum class Row_state : std::uint8_t {
    waiting,       // not looked at yet
    on_the_chain,  // on the chain being followed
    placed,        // in the order
    held_up,       // its chain runs into a cycle: it keeps the listing's place
};

}  // namespace

std::vector<std::uint32_t> Order_freeing_names(std::size_t rows, const Holder_of_new_name& holder)
{
    std::vector<Row_state> state(rows, Row_state::waiting);
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> chain;
    bool reordered = false;
    const auto place = [&](std::uint32_t row) {
        if (!reordered && row != order.size()) {
            reordered = true;
            order.reserve(rows);
        }
        order.push_back(row);
        state[row] = Row_state::placed;
    };
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (state[row] == Row_state::placed)
            continue;
        if (state[row] == Row_state::held_up) {
            place(row);
            continue;
        }
        chain.assign(1, row);
        state[row] = Row_state::on_the_chain;
        bool held_up = false;
        for (;;) {
            const std::optional<std::uint32_t> next = holder(chain.back());
            if (!next || *next >= rows || *next == chain.back() || state[*next] == Row_state::placed)
                break;
            if (state[*next] != Row_state::waiting) {
                held_up = true;  // back on the chain (a cycle), or into one
                break;
            }
            state[*next] = Row_state::on_the_chain;
            chain.push_back(*next);
        }
        if (held_up) {
            // Each comes at its own turn, and the run stops at the first.
            for (const std::uint32_t waiting : chain)
                state[waiting] = Row_state::held_up;
            place(row);
            continue;
        }
        // The last holder first: each frees the name of the one before.
        for (auto link = chain.rbegin(); link != chain.rend(); ++link)
            place(*link);
    }
    if (!reordered)
        return {};
    return order;
}

Row_names_index::Row_names_index(std::size_t rows, Name_of_row name_of_row) : name_of_row_(std::move(name_of_row))
{
    std::size_t size = 16;
    while (size < 2 * rows)
        size *= 2;
    slots_.assign(size, 0);
    const std::hash<std::string_view> hash;
    for (std::uint32_t row = 0; row < rows; ++row) {
        const std::string_view name = name_of_row_(row);
        std::size_t slot = hash(name) & (slots_.size() - 1);
        // A folder lists a name once: the first row under it is kept.
        while (slots_[slot] != 0 && name_of_row_(slots_[slot] - 1) != name)
            slot = (slot + 1) & (slots_.size() - 1);
        if (slots_[slot] == 0)
            slots_[slot] = row + 1;
    }
}

std::optional<std::uint32_t> Row_names_index::Row_named(std::string_view name) const
{
    std::size_t slot = std::hash<std::string_view>()(name) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1))
        if (name_of_row_(slots_[slot] - 1) == name)
            return slots_[slot] - 1;
    return std::nullopt;
}

}  // namespace quillot

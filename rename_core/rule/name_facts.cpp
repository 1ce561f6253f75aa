// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_facts.h"

#include "rename_core/system/answered_wait.h"

#include "rename_core/rule/natural_order.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <future>
#include <thread>

namespace quillot {

namespace {

// How many names are matched between two looks at cancelled: the window's
// run answers the desktop there, at most every few milliseconds.
constexpr std::size_t names_between_looks = 256;

// Worked out on a thread of its own while the caller's side answers now
// and then: sorting a hundred thousand names takes longer than a frame.
// Nothing when cancelled said so meanwhile.
template <typename Work>
std::optional<std::vector<std::uint32_t>> While_answering(Work work, const std::function<bool()>& cancelled)
{
    bool stop = false;
    std::vector<std::uint32_t> made = Done_while_answering(work, [&] { stop = cancelled() || stop; });
    if (stop)
        return std::nullopt;
    return made;
}

// The files' dates, read by a few threads at once while the caller's side
// answers every 2 ms: reading ten thousand photos' metadata takes far longer
// than a frame, and the library's work on each is done on a core of its
// own. False when cancelled said so meanwhile; the readers stop at their
// next file.
bool Dates_while_answering(const std::vector<std::size_t>& found, const Facts_needed& needed,
                           std::vector<Name_facts>& facts, const Dates_of& dates_of,
                           const std::function<bool()>& cancelled)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    const auto read = [&] {
        for (std::size_t index; !stop && (index = next++) < found.size(); ++done)
            dates_of(found[index], needed, facts[found[index]]);
    };
    const unsigned readers = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    std::vector<std::thread> threads;
    for (unsigned reader = 0; reader < readers; ++reader)
        threads.emplace_back(read);
    while (done < found.size() && !stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stop = cancelled();
    }
    for (std::thread& thread : threads)
        thread.join();
    return !stop;
}

// What a counter's order sorts by, and whether a file lacks it.
struct Order_key {
    std::int64_t value = 0;
    bool missing = false;
};

Order_key Key_of(Counter_order order, const Name_facts& facts)
{
    switch (order) {
    case Counter_order::modified:
    case Counter_order::modified_descending: return {facts.modified, facts.modified_fault != 0};
    case Counter_order::taken:
    case Counter_order::taken_descending: return {facts.taken, facts.taken_fault != 0};
    case Counter_order::size:
    case Counter_order::size_descending:
        return {static_cast<std::int64_t>(std::min<std::uint64_t>(facts.size, INT64_MAX)), facts.size_fault != 0};
    default: return {};
    }
}

bool Is_descending(Counter_order order)
{
    return order == Counter_order::name_descending || order == Counter_order::modified_descending ||
           order == Counter_order::taken_descending || order == Counter_order::size_descending;
}

// Each found file's place in the counter's order, found in the listing's
// order, ranks their places by name.
std::vector<std::uint32_t> Places_in_counter_order(Counter_order order, const std::vector<std::size_t>& found,
                                                   const std::vector<Name_facts>& facts,
                                                   const std::vector<std::uint32_t>& ranks)
{
    const auto files = static_cast<std::uint32_t>(found.size());
    std::vector<std::uint32_t> places(files);
    if (order == Counter_order::name || order == Counter_order::listing) {
        for (std::uint32_t position = 0; position < files; ++position)
            places[position] = order == Counter_order::name ? ranks[position] : position;
        return places;
    }
    if (order == Counter_order::name_descending) {
        for (std::uint32_t position = 0; position < files; ++position)
            places[position] = files - 1 - ranks[position];
        return places;
    }
    const bool descending = Is_descending(order);
    std::vector<std::uint32_t> sorted(files);
    for (std::uint32_t position = 0; position < files; ++position)
        sorted[position] = position;
    // A file the key cannot be told of comes last either way; ties by name.
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t left, std::uint32_t right) {
        const Order_key a = Key_of(order, facts[found[left]]);
        const Order_key b = Key_of(order, facts[found[right]]);
        if (a.missing != b.missing)
            return b.missing;
        if (!a.missing && a.value != b.value)
            return descending ? a.value > b.value : a.value < b.value;
        return ranks[left] < ranks[right];
    });
    for (std::uint32_t place = 0; place < files; ++place)
        places[sorted[place]] = place;
    return places;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> Natural_order_while_answering(const std::vector<std::string_view>& names,
                                                                        const std::function<bool()>& cancelled)
{
    return While_answering([&names] { return Indexes_in_natural_order(names); }, cancelled);
}

std::optional<std::vector<Name_facts>> Facts_of_files(
    const Rename_rule& rule, std::size_t count,
    const std::function<std::optional<std::string_view>(std::size_t)>& name_of, const Dates_of& dates_of,
    const std::function<bool()>& cancelled, const std::vector<std::uint32_t>* in_order)
{
    const Facts_needed needed = rule.Needs();
    std::vector<Name_facts> facts(count);
    std::vector<std::size_t> found;
    std::vector<std::string_view> names;
    for (std::size_t index = 0; index < count; ++index) {
        if (index % names_between_looks == names_between_looks - 1 && cancelled())
            return std::nullopt;
        const std::optional<std::string_view> name = name_of(index);
        if (!name)
            continue;
        bool matches = true;
        try {
            matches = rule.Matches(*name);
        } catch (const Io_error&) {
            // The run stops at such a name before it renames it.
        }
        if (!matches)
            continue;
        found.push_back(index);
        names.push_back(*name);
    }
    if ((needed.modified || needed.taken || needed.size) &&
        !Dates_while_answering(found, needed, facts, dates_of, cancelled))
        return std::nullopt;
    if (!needed.place)
        return facts;
    // Each found file's rank in the natural order of the names: the
    // counter's order by name, and every other order's ties.
    std::vector<std::uint32_t> ranks(found.size());
    if (in_order) {
        std::vector<std::uint32_t> position_of(count, 0);
        std::vector<bool> is_found(count, false);
        for (std::size_t position = 0; position < found.size(); ++position) {
            is_found[found[position]] = true;
            position_of[found[position]] = static_cast<std::uint32_t>(position);
        }
        std::uint32_t rank = 0;
        for (const std::uint32_t index : *in_order)
            if (is_found[index])
                ranks[position_of[index]] = rank++;
    } else {
        const std::optional<std::vector<std::uint32_t>> places =
            While_answering([&names] { return Natural_places(names); }, cancelled);
        if (!places)
            return std::nullopt;
        ranks = *places;
    }
    const std::vector<std::uint32_t> places =
        Places_in_counter_order(rule.Options().counter_order, found, facts, ranks);
    for (std::size_t position = 0; position < found.size(); ++position)
        facts[found[position]].place = places[position];
    return facts;
}

}  // namespace quillot

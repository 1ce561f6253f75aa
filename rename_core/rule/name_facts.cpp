#include "rename_core/rule/name_facts.h"

#include "rename_core/rule/natural_order.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"

#include <chrono>
#include <future>

namespace quillot {

namespace {

// How many names are matched between two looks at cancelled: the window's
// run answers the desktop there, at most every few milliseconds.
constexpr std::size_t names_between_looks = 256;

// The places, worked out on a thread of its own while the caller's side
// answers now and then: sorting a hundred thousand names takes longer than
// a frame. Nothing when cancelled said so meanwhile.
std::optional<std::vector<std::uint32_t>> Places_while_answering(const std::vector<std::string_view>& names,
                                                                 const std::function<bool()>& cancelled)
{
    std::future<std::vector<std::uint32_t>> places =
        std::async(std::launch::async, [&names] { return Natural_places(names); });
    bool stop = false;
    while (places.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        stop = cancelled() || stop;
    std::vector<std::uint32_t> made = places.get();
    if (stop)
        return std::nullopt;
    return made;
}

}  // namespace

std::optional<std::vector<Name_facts>> Facts_of_files(
    const Rename_rule& rule, std::size_t count,
    const std::function<std::optional<std::string_view>(std::size_t)>& name_of, const Dates_of& dates_of,
    const std::function<bool()>& cancelled)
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
    if (needed.place) {
        const std::optional<std::vector<std::uint32_t>> places = Places_while_answering(names, cancelled);
        if (!places)
            return std::nullopt;
        for (std::size_t index = 0; index < found.size(); ++index)
            facts[found[index]].place = (*places)[index];
    }
    if (needed.modified || needed.taken) {
        for (const std::size_t index : found) {
            if (cancelled())
                return std::nullopt;
            dates_of(index, needed, facts[index]);
        }
    }
    return facts;
}

}  // namespace quillot
